// A webcam whose first frame comes two seconds after it starts streaming: a recording started
// before that frame returns at once and still makes a complete file.
#include "capture/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const bool onEmulatedWebcams = RunOnEmulatedWebcams({{"EMULATED_WEBCAM0_FIRST_FRAME_MS", "2000"}});

TEST(EmulatedWebcamSlowStart, ARecordingStartedBeforeTheFirstFrameMakesACompleteFile) {
  ASSERT_TRUE(onEmulatedWebcams);
  ProgramOnWebcams program;
  program.app->click("停止按钮");
  program.app->click("录像按钮");
  // The start did not wait for the camera: no picture yet, and the recording runs with nothing in it.
  EXPECT_EQ(program.view(1).framesShown(), 0);
  const fs::path file = program.recording(1);
  EXPECT_EQ(FramesWritten(program.engine, file), 0);

  ASSERT_TRUE(WaitForRecordedFrames(program.engine, file, 20, 20000));
  EXPECT_TRUE(WaitFor([&] { return program.view(1).framesShown() > 2; }, 10000)) << program.view(1).framesShown();
  ASSERT_TRUE(program.stopRecording());
  Probe p = ProbeFile(file);
  EXPECT_TRUE(p.readable);
  EXPECT_GE(p.videoFrames, 20);
}

}  // namespace
}  // namespace vidmora::test
