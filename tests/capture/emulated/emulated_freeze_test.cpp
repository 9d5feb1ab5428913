// A webcam that stops delivering frames while it stays open (frozen), with the freeze time halved
// (VIDMORA_TIME_SCALE=2: noticed after 2.5 s, reopened every 2.5 s). While it records, the file
// ends at its last picture and a new one starts once pictures come again; while it only previews,
// the slot says so and shows pictures again by itself. Said once in the log each time.
#include <QColor>
#include <QImage>
#include <chrono>
#include <string>

#include "capture/failures.h"
#include "capture/feeds/feed.h"
#include "capture/feeds/view.h"
#include "recording/segment.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

constexpr double kFrozenAfterSeconds = LiveFeed::kFrozenAfterMs / 1000.0 / 2;
constexpr const char* kWebcam = "device:Emulated Webcam 0@usb-0000:00:14.0-1";

const EmulatedWebcams freezeWebcams("EmulatedWebcamFreeze", {{"EMULATED_WEBCAM0_FREEZE_MS", "5000"},
                                                             {"EMULATED_WEBCAM0_THAW_MS", "9000"},
                                                             {"VIDMORA_TIME_SCALE", "2"}});
const EmulatedWebcams freezePreviewWebcams("EmulatedWebcamFreezePreview", {{"EMULATED_WEBCAM0_FREEZE_MS", "3000"},
                                                                           {"EMULATED_WEBCAM0_THAW_MS", "6000"},
                                                                           {"VIDMORA_TIME_SCALE", "2"}});

// Whether the picture as painted holds the red of a warning (webcam 0's own red is dimmed under it).
bool PaintsWarningRed(CameraView& view) {
  const QImage painted = view.grab().toImage();
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x) {
      const QColor c = painted.pixelColor(x, y);
      if (c.red() > 230 && c.green() < 100 && c.blue() < 100) return true;
    }
  return false;
}

double SecondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The freeze is said once as it starts, naming the camera and its port, and once as it ends, with
// the reopens it took; never at each reopen.
void ExpectFreezeSaidOnce(const LogCapture& log, bool reopened) {
  int started = 0, ended = 0;
  for (const std::string& text : log.texts("vidmora.capture", QtWarningMsg))
    started += text.find(kWebcam + std::string(": frozen picture: no frame for")) != std::string::npos;
  for (const std::string& text : log.texts("vidmora.capture", QtInfoMsg))
    if (text.find(kWebcam + std::string(": pictures again after frozen picture lasted")) != std::string::npos) {
      ++ended;
      if (reopened) {
        EXPECT_EQ(text.find("over 0 retries"), std::string::npos) << text;
      }
    }
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
}

TEST(EmulatedWebcamFreeze, TheFileEndsAtTheLastPictureAndANewOneStartsWhenPicturesComeAgain) {
  ASSERT_TRUE(freezeWebcams.running());
  ProgramOnWebcams program;
  LogCapture log;
  CameraView& view = program.view(1);
  ASSERT_TRUE(WaitFor([&] { return view.framesShown() > 2; }, 20000));
  program.app->click("停止按钮");
  program.app->click("录像按钮");
  const fs::path first = program.recording(1);
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, first, 1, 20000));
  const auto recording = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, first, 10, 20000));

  // Frozen: said over the picture, in red, and the file is completed.
  ASSERT_TRUE(WaitFor([&] { return view.showsCameraFrozen(); }, 20000));
  const double recordedSeconds = SecondsSince(recording);
  EXPECT_EQ(view.cameraNoticeShown(), kCameraFrozen);
  EXPECT_EQ(view.failureShown(), kFailureCameraFrozen);
  ASSERT_TRUE(WaitFor([&] { return FramesWritten(program.engine, first) < 0; }, 20000));
  Probe interrupted = ProbeFile(first);
  EXPECT_TRUE(interrupted.readable);
  EXPECT_GE(interrupted.videoFrames, 10);
  // Its pictures end with the camera's: the time it took to notice the freeze is not filled with
  // the last picture over and over.
  EXPECT_LT(interrupted.videoFrames * kFramePeriodMs / 1000.0, recordedSeconds - kFrozenAfterSeconds / 2)
      << "recorded for " << recordedSeconds << " s";

  // Pictures again: a file of its own starts within a freeze time, and grows.
  ASSERT_TRUE(WaitFor([&] { return !view.showsCameraFrozen(); }, 30000));
  const auto thawed = std::chrono::steady_clock::now();
  const fs::path resumed = program.recordingOtherThan(first);
  ASSERT_FALSE(resumed.empty());
  EXPECT_LT(SecondsSince(thawed), kFrozenAfterSeconds);
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, resumed, 10, 20000));
  EXPECT_EQ(view.failureShown(), "");
  EXPECT_EQ(view.cameraNoticeShown(), "");
  ASSERT_TRUE(program.stopRecording());
  Probe after = ProbeFile(resumed);
  EXPECT_TRUE(after.readable);
  EXPECT_GE(after.videoFrames, 10);
  ExpectFreezeSaidOnce(log, true);
}

TEST(EmulatedWebcamFreezePreview, APreviewSaysItIsFrozenAndShowsPicturesAgainWithoutRecording) {
  ASSERT_TRUE(freezePreviewWebcams.running());
  ProgramOnWebcams program;
  LogCapture log;
  CameraView& view = program.view(1);
  ASSERT_TRUE(WaitFor([&] { return view.framesShown() > 2; }, 20000));
  ASSERT_TRUE(WaitFor([&] { return view.showsCameraFrozen(); }, 20000));
  EXPECT_EQ(view.cameraNoticeShown(), kCameraFrozen);
  EXPECT_EQ(view.failureShown(), "");
  EXPECT_TRUE(PaintsWarningRed(view));
  ASSERT_TRUE(WaitFor([&] { return !view.showsCameraFrozen(); }, 30000));
  const long long shown = view.framesShown();
  EXPECT_TRUE(WaitFor([&] { return view.framesShown() > shown + 2; }, 20000));
  EXPECT_TRUE(program.engine.recordings().status().empty());
  ExpectFreezeSaidOnce(log, true);
}

}  // namespace
}  // namespace vidmora::test
