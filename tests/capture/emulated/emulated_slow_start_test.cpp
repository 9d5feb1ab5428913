// A webcam whose first frame comes two seconds after it starts streaming: a recording started
// before that frame returns at once and still makes a complete file; a snapshot taken before it
// has nothing to save and says so, as for any camera without a picture yet.
#include "capture/failures.h"
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams slowStartWebcams("EmulatedWebcamSlowStart", {{"EMULATED_WEBCAM0_FIRST_FRAME_MS", "2000"}});

TEST(EmulatedWebcamSlowStart, ARecordingStartedBeforeTheFirstFrameMakesACompleteFile) {
  ASSERT_TRUE(slowStartWebcams.running());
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

// Taken at once after start-up, while the camera may still be being found: the device answers for
// the camera it binds, which has no picture yet.
TEST(EmulatedWebcamSlowStart, ASnapshotBeforeTheFirstFrameSavesNothingAndTheNextOneSaves) {
  ASSERT_TRUE(slowStartWebcams.running());
  ProgramOnWebcams program;
  const fs::path picture =
      fs::path(program.app->home()) / "摄像头拍照" / "2012年12月17日" / "(1)2012年12月17日19时38分41秒.bmp";
  program.app->click("拍照按钮");
  EXPECT_EQ(program.view(1).framesShown(), 0);
  EXPECT_EQ(program.view(1).failureShown(), kFailureNoFrame);
  EXPECT_FALSE(fs::exists(picture));

  ASSERT_TRUE(WaitFor([&] { return program.view(1).framesShown() > 0; }, 10000));
  program.app->click("拍照按钮");
  EXPECT_TRUE(fs::exists(picture));
  EXPECT_EQ(program.view(1).failureShown(), "");
}

}  // namespace
}  // namespace vidmora::test
