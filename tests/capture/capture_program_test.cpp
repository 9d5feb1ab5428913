// The capture devices inside the running program: four synthetic cameras, the real windows and
// handlers, real files in a temporary home.
#include <QDialog>

#include "system/camera_slots.h"
#include "capture/feeds/view.h"
#include "tests/support/test_system.h"
#include "tests/support/capture_fixture.h"

namespace vidmora::test {
namespace {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSystemOptions options;
    options.devices = synthetic.devices();
    app = std::make_unique<TestSystem>(options);
    app->start();
  }
  void TearDown() override { app.reset(); }
  // The picture of a slot's video device, in its control.
  CameraView& view(int slot) {
    return *app->widget(Window::Main, "视频设备" + std::to_string(slot))->findChild<CameraView*>();
  }

  DialogAnswers answers{[](QDialog& dialog) { dialog.accept(); }};
  SyntheticEngine synthetic{4};
  std::unique_ptr<TestSystem> app;
};

TEST_F(ProgramTest, EachRevealedSlotShowsItsOwnMovingCamera) {
  ASSERT_TRUE(WaitFor([&] { return view(1).framesShown() > 2; }));
  for (int i = 0; i < 3; ++i) app->click("摄像头数");
  for (int slot = 1; slot <= 4; ++slot) {
    SCOPED_TRACE(slot);
    CameraView& d = view(slot);
    EXPECT_EQ(d.cameraShown(), "test:" + std::to_string(slot));
    const long long shown = d.framesShown();
    EXPECT_TRUE(WaitFor([&] { return d.framesShown() > shown + 2; }));
  }
}

TEST_F(ProgramTest, EndingTheProgramWhileRecordingLeavesACompleteFile) {
  for (int i = 0; i < 3; ++i) app->click("摄像头数");  // all four in view; the button reads "退出"
  app->click("停止按钮");                              // enables Record again
  app->click("录像按钮");
  const fs::path file = fs::path(app->home()) / "Vidmora" / "2012年12月17日" / "(1)2012年12月17日19时38分41秒.avi";
  ASSERT_TRUE(WaitForRecordedFrames(synthetic.engine, file, 12));
  app->click("摄像头数");  // "退出": aborts 3, 4, 2, 1 and ends the program
  EXPECT_EQ(app->exitCode(), 0);
  // The devices are gone with the windows; their files were completed on the way.
  Probe p = ProbeFile(file);
  EXPECT_TRUE(p.readable);
  EXPECT_GE(p.videoFrames, 5);
  EXPECT_FALSE(p.audioCodec.empty());
}

}  // namespace
}  // namespace vidmora::test
