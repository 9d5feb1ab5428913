// A webcam pulled out while it records and plugged in again three seconds later: the file ends
// complete, the slot says the camera is gone, and preview and recording come back by themselves,
// the recording in a file beside the first.
#include "capture/failures.h"
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams unplugWebcams("EmulatedWebcamUnplug", {{"EMULATED_WEBCAM0_UNPLUG_MS", "8000"}, {"EMULATED_WEBCAM0_REPLUG_MS", "3000"}});

TEST(EmulatedWebcamUnplug, TheFileEndsCompleteAndTheRecordingResumesWhenTheCameraIsBack) {
  ASSERT_TRUE(unplugWebcams.running());
  ProgramOnWebcams program;
  CameraView& view = program.view(1);
  ASSERT_TRUE(WaitFor([&] { return view.framesShown() > 2; }, 20000));
  program.app->click("停止按钮");
  program.app->click("录像按钮");
  const fs::path first = program.recording(1);
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, first, 10, 20000));

  // Pulled out: the slot says so, and the file is completed.
  ASSERT_TRUE(WaitFor([&] { return view.showsCameraGone(); }, 20000));
  EXPECT_EQ(view.failureShown(), kFailureCameraLost);
  ASSERT_TRUE(WaitFor([&] { return FramesWritten(program.engine, first) < 0; }, 20000));
  Probe interrupted = ProbeFile(first);
  EXPECT_TRUE(interrupted.readable);
  EXPECT_GE(interrupted.videoFrames, 10);

  // Back: pictures again, and the segment goes on beside the first file.
  ASSERT_TRUE(WaitFor([&] { return !view.showsCameraGone(); }, 20000));
  const long long shown = view.framesShown();
  EXPECT_TRUE(WaitFor([&] { return view.framesShown() > shown + 2; }, 20000));
  fs::path resumed = first;
  resumed.replace_filename(first.stem().string() + "_2.avi");
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, resumed, 10, 20000));
  EXPECT_EQ(view.failureShown(), "");
  ASSERT_TRUE(program.stopRecording());
  Probe after = ProbeFile(resumed);
  EXPECT_TRUE(after.readable);
  EXPECT_GE(after.videoFrames, 10);
}

}  // namespace
}  // namespace vidmora::test
