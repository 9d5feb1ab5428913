// The real program killed with SIGKILL while it records, then started again: the recording it
// left is repaired before anything records and plays with the time that reached the disk.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ffprobe.h"
#include "tests/support/program_process.h"
#include "tests/support/program_windows.h"
#include "tests/support/x_keyboard.h"
#include "tests/support/x_window_properties.h"

// After gtest and Qt: Xlib defines None, Bool, Status and the like.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

class CrashRecovery : public ::testing::Test {
 protected:
  void start(QProcess& program, const QProcessEnvironment& extra = {}) {
    ASSERT_TRUE(StartProgram(program, VIDMORA_BINARY, home.path(), extra));
  }
  // Answers the dialog that opens over the main window with Enter.
  void accept(qint64 pid) { ASSERT_TRUE(AcceptDialog(pid, main)); }
  // The main window, once the help window that covers its buttons is closed with Esc.
  void mainWindowAlone(qint64 pid) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(pid).size() == 2; }, 15000)) << "the main and the help window";
    ASSERT_TRUE(QTest::qWaitFor([&] {
      for (const std::string& w : WindowsOf(pid))
        if (NameOf(w) == "Vidmora") main = w;
      return !main.empty();
    }, 10000)) << "the main window";
    for (const std::string& w : WindowsOf(pid)) {
      if (w == main) continue;
      ASSERT_TRUE(PressKeysIn(std::stoul(w), "Escape"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(pid).size() == 1; }, 10000));
  }
  // 录像 (at 114,9, 44x24 in the main window) asks for the format and the compression first.
  void clickRecord() {
    Xdotool({"windowactivate", "--sync", QString::fromStdString(main)});
    Xdotool({"mousemove", "--window", QString::fromStdString(main), "136", "21", "click", "1"});
  }
  std::string main;
  fs::path homePath() const { return fs::path(home.path().toStdString()); }

  QTemporaryDir home;
};

TEST_F(CrashRecovery, ARecordingKilledMidWayIsRepairedAtTheNextStartWithTheTimeOnDisk) {
  QProcess first;
  start(first);
  const qint64 pid = first.processId();
  ASSERT_NO_FATAL_FAILURE(mainWindowAlone(pid));
  clickRecord();
  ASSERT_NO_FATAL_FAILURE(accept(pid));  // the format
  ASSERT_NO_FATAL_FAILURE(accept(pid));  // the compression
  std::vector<fs::path> files;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (files = Recordings(homePath())).size() == 1 && Marked(files[0]); }, 10000));
  const fs::path file = files[0];
  QElapsedTimer recording;
  recording.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recording.elapsed() >= 4000; }, 10000));
  const double recordedSeconds = recording.elapsed() / 1000.0;
  ::kill(pid_t(pid), SIGKILL);
  ASSERT_TRUE(first.waitForFinished(10000));
  EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(Marked(file));

  QProcess second;
  start(second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Marked(file); }, 15000)) << "repaired at start-up";
  ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(second.processId()).size() == 2; }, 15000));
  second.terminate();
  ASSERT_TRUE(second.waitForFinished(15000));

  // The file plays for the time that was on disk: pictures and sound reach the disk as they are
  // recorded, so at most about a second of either is lost before the kill.
  const Probe probe = ProbeFile(file);
  EXPECT_FALSE(probe.audioCodec.empty());
  const double sound = SoundSeconds(file), pictures = std::max(0l, probe.videoFrames) * 0.066;
  EXPECT_GE(sound, recordedSeconds - 1.2) << sound << " s of sound";
  EXPECT_GE(pictures, recordedSeconds - 1.2) << pictures << " s of pictures";
  EXPECT_LE(sound, recordedSeconds + 1.5);
  EXPECT_LE(pictures, recordedSeconds + 1.5);
  EXPECT_EQ(Recordings(homePath()).size(), 1u) << "no new recording started";
}

// H.264 with MP3 sound chosen with the keyboard in the real compression dialog: the segments the
// program rotated to and the one it was killed in all play with every frame and their sound.
TEST_F(CrashRecovery, AnH264RecordingWithMp3SoundRotatedAndKilledPlaysWithEveryFrameAndItsSound) {
  QProcessEnvironment scaled;
  scaled.insert("VIDMORA_TIME_SCALE", "300");  // a new file every 4 s
  QProcess first;
  start(first, scaled);
  const qint64 pid = first.processId();
  ASSERT_NO_FATAL_FAILURE(mainWindowAlone(pid));
  clickRecord();
  ASSERT_NO_FATAL_FAILURE(accept(pid));  // the format
  std::string dialog;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (const std::string& w : WindowsOf(pid))
      if (w != main) dialog = w;
    return !dialog.empty();
  }, 10000)) << "the compression dialog";
  // From OK, where the dialog opens: past Cancel to the compressor (H.264), past the quality, the
  // bit rate and the key-frame interval to the sound (MP3); Enter is OK.
  for (const char* key : {"Tab", "Tab", "h", "Tab", "Tab", "Tab", "Tab", "m", "Return"})
    ASSERT_TRUE(PressKeysIn(std::stoul(dialog), key)) << key;
  // Killed in the third segment, once a second of it is on the disk.
  std::vector<fs::path> files;
  std::error_code error;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return (files = Recordings(homePath())).size() == 3 && fs::file_size(files[2], error) > 40000;  // of about 160 KB
  }, 25000)) << "two segments finished, the third recording";
  ::kill(pid_t(pid), SIGKILL);
  ASSERT_TRUE(first.waitForFinished(10000));
  files = Recordings(homePath());
  ASSERT_TRUE(Marked(files.back()));

  QProcess second;
  start(second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Marked(files.back()); }, 15000)) << "repaired at start-up";
  ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(second.processId()).size() == 2; }, 15000));
  second.terminate();
  ASSERT_TRUE(second.waitForFinished(15000));

  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const Probe probe = ProbeFile(file);
    EXPECT_EQ(probe.videoCodec, "h264");
    EXPECT_EQ(probe.audioCodec, "mp3");
    EXPECT_EQ(probe.videoFrames, probe.videoPackets) << "every frame decodes";
    EXPECT_GT(probe.videoFrames, 0);
    const double pictures = probe.videoFrames * 0.066, sound = SoundSeconds(file);
    if (file != files.back()) {
      EXPECT_NEAR(pictures, 4.0, 0.07) << "a whole segment";
      EXPECT_NEAR(sound, pictures, 0.066) << "its sound ends with its pictures";
    } else {
      EXPECT_NEAR(sound, pictures, 0.6) << "the sound that reached the disk";  // written up to 0.5 s ahead
    }
  }
}

}  // namespace
}  // namespace vidmora::test
