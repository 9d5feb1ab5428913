// A webcam that offers no uncompressed format: it starts in its 640x480 MJPG mode, previews,
// records a complete file and saves snapshots like any other.
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams mjpegOnlyWebcams("EmulatedWebcamMjpegOnly", {{"EMULATED_WEBCAM0_FORMATS", "MJPG"}});

TEST(EmulatedWebcamMjpegOnly, PreviewsRecordsAndSavesSnapshots) {
  ASSERT_TRUE(mjpegOnlyWebcams.running());
  ProgramOnWebcams program;
  std::vector<Camera> cameras = program.engine.cameras().list();
  ASSERT_FALSE(cameras.empty());
  EXPECT_EQ(cameras.front().modes.size(), 6u);
  EXPECT_EQ(cameras.front().defaultMode, (CameraMode{640, 480, "MJPG", 30, 1}));
  ASSERT_TRUE(WaitFor([&] { return program.view(1).framesShown() > 2; }, 20000));

  program.app->click("停止按钮");
  program.app->click("录像按钮");
  const fs::path file = program.recording(1);
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, file, 20, 20000));
  ASSERT_TRUE(program.stopRecording());
  Probe p = ProbeFile(file);
  EXPECT_TRUE(p.readable);
  EXPECT_GE(p.videoFrames, 20);
  EXPECT_EQ(p.width, 640);

  VideoDevice& device = program.app->sys().ui.device(Window::Main, "视频设备1");
  EXPECT_TRUE(device.SaveFrame("d:\\Vidmora\\snapshot.bmp"));
  EXPECT_TRUE(fs::exists(fs::path(program.app->home()) / "Vidmora" / "snapshot.bmp"));
}

}  // namespace
}  // namespace vidmora::test
