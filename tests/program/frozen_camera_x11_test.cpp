// The real program on an emulated webcam (tests/emulator, preloaded into the program) that stops
// delivering frames while it records and comes back eight seconds later, with the freeze time
// halved (VIDMORA_TIME_SCALE=2: noticed after 2.5 s, reopened every 2.5 s): the log says so once
// each way, the file ends playable without the frozen time, and the recording goes on in a new
// file that grows.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ffprobe.h"
#include "tests/support/program_process.h"
#include "tests/support/program_windows.h"
#include "tests/support/x_keyboard.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFrozenAfterSeconds = 2.5;
constexpr double kFramePeriodSeconds = 0.066;  // what 录像 asks for
constexpr const char* kFrozenLine =
    "device:Emulated Webcam 0@usb-0000:00:14.0-1: frozen picture: no frame for 2.5 s although the camera is open";
constexpr const char* kThawedLine = "device:Emulated Webcam 0@usb-0000:00:14.0-1: pictures again after frozen picture lasted";

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class FrozenCamera : public ::testing::Test {
 protected:
  std::string log() const {
    std::ifstream in(homePath() / ".local" / "state" / "vidmora" / "vidmora.log", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool logged(const std::string& part) const { return log().find(part) != std::string::npos; }
  fs::path homePath() const { return fs::path(home.path().toStdString()); }

  QTemporaryDir home;
};

TEST_F(FrozenCamera, TheRecordingEndsPlayableAtTheFreezeAndGoesOnInANewFileWhenPicturesComeAgain) {
  QProcessEnvironment webcams;
  webcams.insert("VIDMORA_TEST_CAMERAS", "");  // the machine's cameras: here the emulated webcams
  webcams.insert("LD_PRELOAD", EMULATED_WEBCAMS_LIBRARY);
  webcams.insert("EMULATED_WEBCAM0_FREEZE_MS", "10000");
  webcams.insert("EMULATED_WEBCAM0_THAW_MS", "8000");
  webcams.insert("VIDMORA_TIME_SCALE", "2");
  webcams.insert("XDG_STATE_HOME", home.path() + "/.local/state");
  QProcess program;
  ASSERT_TRUE(StartProgram(program, VIDMORA_BINARY, home.path(), webcams));
  const qint64 pid = program.processId();
  ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(pid).size() == 2; }, 15000)) << "the main and the help window";
  const std::string main = MainWindowOf(pid);
  ASSERT_FALSE(main.empty());
  for (const std::string& w : WindowsOf(pid)) {  // the help window covers the buttons
    if (w == main) continue;
    ASSERT_TRUE(PressKeysIn(std::stoul(w), "Escape"));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(pid).size() == 1; }, 10000));

  ClickIn(main, 136, 21);  // 录像, after the format and compression dialogs
  ASSERT_TRUE(AcceptDialog(pid, main));
  ASSERT_TRUE(AcceptDialog(pid, main));
  std::vector<fs::path> files;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (files = Recordings(homePath())).size() == 1 && Marked(files[0]); }, 10000));
  const fs::path first = files[0];
  QElapsedTimer recording;
  recording.start();

  // Frozen: said in the log, and the file is completed with the pictures up to the freeze only.
  ASSERT_TRUE(QTest::qWaitFor([&] { return logged(kFrozenLine); }, 30000)) << log();
  const double recordedSeconds = recording.elapsed() / 1000.0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Marked(first); }, 10000)) << "completed";
  Probe interrupted = ProbeFile(first);
  EXPECT_TRUE(interrupted.readable);
  EXPECT_GE(interrupted.videoFrames, 10);
  EXPECT_LT(interrupted.videoFrames * kFramePeriodSeconds, recordedSeconds - kFrozenAfterSeconds / 2)
      << "recorded for " << recordedSeconds << " s";
  EXPECT_EQ(Recordings(homePath()).size(), 1u) << "nothing records while the camera is frozen";

  // Pictures again: within a freeze time a new file records, and grows.
  ASSERT_TRUE(QTest::qWaitFor([&] { return logged(kThawedLine); }, 30000)) << log();
  QElapsedTimer thawed;
  thawed.start();
  fs::path resumed;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    for (const fs::path& f : Recordings(homePath()))
      if (f != first && Marked(f)) resumed = f;
    return !resumed.empty();
  }, 10000));
  EXPECT_LT(thawed.elapsed() / 1000.0, kFrozenAfterSeconds);
  std::error_code error;
  const auto size = fs::file_size(resumed, error);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::file_size(resumed, error) > size + 10000; }, 10000));

  // Esc ends the program with the file complete.
  ASSERT_TRUE(PressKeysIn(std::stoul(main), "Escape"));
  ASSERT_TRUE(program.waitForFinished(20000));
  EXPECT_FALSE(Marked(resumed));
  Probe after = ProbeFile(resumed);
  EXPECT_TRUE(after.readable);
  EXPECT_GE(after.videoFrames, 5);
  const std::string said = log();
  EXPECT_EQ(Occurrences(said, kFrozenLine), 1) << said;
  EXPECT_EQ(Occurrences(said, kThawedLine), 1) << said;
}

}  // namespace
}  // namespace vidmora::test
