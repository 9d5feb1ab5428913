// Captures that end badly: the camera is unplugged, the disk fills up. Nothing is lost that was
// recorded, nothing crashes, the slot shows what happened and the preview goes on.
#include <QComboBox>
#include <QSpinBox>
#include <fstream>
#include <sys/mount.h>
#include <unistd.h>

#include "capture/failures.h"
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

using FailureTest = CaptureTest;

TEST_F(FailureTest, AnUnpluggedCameraEndsTheCaptureWithACompleteFileAndComesBackByItself) {
  CameraDevice& d = previewing();
  ASSERT_EQ(cameraOf(d), "test:1");
  ASSERT_TRUE(Record(d, "(1)a.avi"));
  ASSERT_TRUE(recorded("(1)a.avi", 10));
  cameras().setPlugged(1, false);
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_EQ(view(d).failureShown(), kFailureCameraLost);
  EXPECT_TRUE(WaitFor([&] { return view(d).showsCameraGone(); }));
  Probe p = ProbeFile(recording("(1)a.avi"));
  EXPECT_TRUE(p.readable);
  EXPECT_GE(p.videoFrames, 5);

  // While it is away nothing can be recorded or saved, and nothing breaks.
  EXPECT_FALSE(Record(d, "(1)b.avi"));
  EXPECT_FALSE(fs::exists(recording("(1)b.avi")));
  EXPECT_FALSE(d.SaveFrame("d:\\Vidmora\\day\\x.bmp"));
  EXPECT_TRUE(bound(d));

  cameras().setPlugged(1, true);
  const long long shown = view(d).framesShown();
  EXPECT_TRUE(WaitFor([&] { return view(d).framesShown() > shown + 3; }));
  EXPECT_FALSE(view(d).showsCameraGone());
  // The next segment records again and clears the failure line.
  ASSERT_TRUE(Record(d, "(1)c.avi"));
  EXPECT_TRUE(view(d).failureShown().empty());
  ASSERT_TRUE(recorded("(1)c.avi", 5));
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_TRUE(ProbeFile(recording("(1)c.avi")).readable);
}

// A slot retries every few seconds while its file cannot be made; the log says why once per
// streak, not at every retry, and again once a recording has started in between.
TEST_F(FailureTest, AStartThatKeepsFailingSaysWhyOnceUntilARecordingStarts) {
  CameraDevice& d = previewing();
  fs::create_directories(recording("").parent_path());
  std::ofstream(recording("(1)taken.avi")) << "a file of the user's";
  LogCapture log;
  auto said = [&] {
    int n = 0;
    for (const std::string& text : log.texts("vidmora.capture", QtWarningMsg)) n += text.find("cannot create") != std::string::npos;
    return n;
  };
  for (int retry = 0; retry < 3; ++retry) EXPECT_FALSE(Record(d, "(1)taken.avi"));
  EXPECT_EQ(said(), 1);

  ASSERT_TRUE(Record(d, "(1)a.avi"));
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_FALSE(Record(d, "(1)taken.avi"));
  EXPECT_EQ(said(), 2) << "a new streak is said again";
  EXPECT_EQ(ReadFile(recording("(1)taken.avi")), "a file of the user's");
}

// The end of a streak of refused starts is said too, with how long it lasted and how many retries.
TEST_F(FailureTest, TheRecordingThatEndsAStreakOfRefusedStartsSaysHowLongItLasted) {
  CameraDevice& d = previewing();
  fs::create_directories(recording("").parent_path());
  std::ofstream(recording("(1)held.avi")) << "a file of the user's";
  LogCapture log;
  for (int retry = 0; retry < 4; ++retry) EXPECT_FALSE(Record(d, "(1)held.avi"));
  ASSERT_TRUE(Record(d, "(1)b.avi"));
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  const std::vector<std::string> infos = log.texts("vidmora.capture", QtInfoMsg);
  EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [](const std::string& t) {
    return t.find("a recording starts again after: recordings cannot be created in ") != std::string::npos &&
           t.find(" over 3 retries") != std::string::npos;
  })) << ::testing::PrintToString(infos);
}

TEST_F(FailureTest, AnotherSlotOnTheSameCameraKeepsRecordingWhenOneAborts) {
  CameraDevice& a = previewing();
  CameraDevice& b = previewing();
  answerDialogs([](QDialog& dialog) {
    dialog.findChild<QComboBox*>("camera")->setCurrentIndex(0);
    dialog.accept();
  });
  ASSERT_TRUE(b.ShowSourceDialog());
  ASSERT_EQ(cameraOf(b), cameraOf(a));
  ASSERT_TRUE(Record(a, "(1)a.avi"));
  ASSERT_TRUE(Record(b, "(2)a.avi"));
  ASSERT_TRUE(recorded("(1)a.avi", 6) && recorded("(2)a.avi", 6));
  a.AbortCapture();
  // b goes on after a has ended: more of its frames reach its file.
  EXPECT_TRUE(recorded("(2)a.avi", FramesWritten(engine(), recording("(2)a.avi")) + 6));
  EXPECT_TRUE(capturing("(2)a.avi"));
  b.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_GT(ProbeFile(recording("(2)a.avi")).videoFrames, ProbeFile(recording("(1)a.avi")).videoFrames);
}

// The disk-full case needs a small file system of its own: a tmpfs mounted in a private mount
// namespace. The test runs itself again inside one; without the privileges for that it is skipped.
constexpr const char* kSmallDiskHome = "VIDMORA_SMALL_DISK_HOME";

TEST_F(FailureTest, AFullDiskEndsTheCaptureWithACompleteFileWhileThePreviewGoesOn) {
  const char* smallHome = std::getenv(kSmallDiskHome);
  if (!smallHome) {
    if (std::system("unshare -m --propagation private true > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "no private mount namespace here (needs root or CAP_SYS_ADMIN)";
    QTemporaryDir mountPoint;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command =
        "unshare -m --propagation private sh -c 'mount -t tmpfs -o size=24m vidmora-small-disk \"$0\" || exit 77; " +
        std::string(kSmallDiskHome) + "=\"$0\" exec \"$1\" --gtest_filter=FailureTest.AFullDisk*' '" +
        mountPoint.path().toStdString() + "' '" + self + "'";
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(status, 0) << "the run on the small disk failed; its output is above";
    return;
  }

  qputenv("HOME", smallHome);
  const fs::path day = fs::path(smallHome) / "Vidmora" / "day";
  fs::create_directories(day);
  CameraDevice& d = previewing();
  struct Case {
    const char* mode;
    const char* compressor;
    const char* file;
    unsigned long long freeMegabytes;  // left free before the capture starts
  };
  const Case cases[] = {
      {"320x240 YUY2 30 fps", "Full Frames (uncompressed)", "(1)full.avi", 24},  // about 3.5 MB/s
      // The default compressor, with sound: pictures must reach the disk as they are recorded for
      // the room kept free to be measured on them. It writes a few hundred kB/s: a ballast file
      // leaves little more room than a capture needs to start.
      {"640x480 YUY2 30 fps", "Xvid MPEG-4 Codec", "(1)full-mpeg4.avi", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compressor);
    const fs::path ballast = day / "ballast";
    {
      const auto room = fs::space(day).available;
      std::ofstream out(ballast, std::ios::binary);
      const std::string megabyte(1 << 20, '\0');
      for (auto left = room; left > (c.freeMegabytes << 20) + megabyte.size(); left -= megabyte.size())
        out.write(megabyte.data(), megabyte.size());
      ASSERT_TRUE(out.flush()) << "cannot fill the small disk";
    }
    answerDialogs([&c](QDialog& dialog) {
      if (auto* mode = dialog.findChild<QComboBox*>("mode")) mode->setCurrentText(c.mode);
      if (auto* compressor = dialog.findChild<QComboBox*>("compressor")) compressor->setCurrentText(c.compressor);
      if (auto* bitrate = dialog.findChild<QSpinBox*>("bitrate")) bitrate->setValue(20000);
      dialog.accept();
    });
    d.ShowFormatDialog();
    d.ShowCompressionDialog();
    ASSERT_TRUE(WaitFor([&] { return d.SaveFrame("d:\\Vidmora\\day\\first.bmp"); }));
    fs::remove(day / "first.bmp");
    ASSERT_TRUE(Record(d, c.file));
    // The file is on the small disk, not in the fixture's home.
    ASSERT_TRUE(WaitFor(
        [&] {
          for (const auto& r : engine().recordings().status())
            if (r.file == day / c.file) return !r.takingFrames;
          return true;
        },
        90000));
    ASSERT_TRUE(WaitFor([&] { return finished(); }));
    EXPECT_EQ(view(d).failureShown(), kFailureDiskFull);

    const fs::path file = day / c.file;
    Probe p = ProbeFile(file);
    EXPECT_TRUE(p.readable);
    EXPECT_GE(p.videoFrames, 15);
    // It has its index and decodes to its end: every picture chunk is a picture.
    EXPECT_NE(ReadFile(file).rfind("idx1"), std::string::npos);
    EXPECT_EQ(p.videoFrames, p.videoPackets);
    EXPECT_EQ(DecodedFrames(file), p.videoPackets);
    EXPECT_FALSE(p.audioCodec.empty());
    const long long shown = view(d).framesShown();
    EXPECT_TRUE(WaitFor([&] { return view(d).framesShown() > shown + 3; }));
    fs::remove(file);  // room for the next case
    fs::remove(ballast);
  }
}

}  // namespace
}  // namespace vidmora::test
