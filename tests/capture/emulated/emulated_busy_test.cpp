// A webcam that another program holds when the program starts: its slot says so over the picture
// and takes the camera as soon as it is free, without a restart.
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams busyWebcams("EmulatedWebcamBusy", {{"EMULATED_WEBCAM1_BUSY_MS", "8000"}});

TEST(EmulatedWebcamBusy, TheSlotSaysAnotherProgramHoldsTheCameraAndTakesItOnceFree) {
  ASSERT_TRUE(busyWebcams.running());
  ProgramOnWebcams program;
  // The held webcam is listed, though it cannot say its name yet.
  EXPECT_EQ(program.engine.cameras().list().size(), 4u);
  program.app->click("摄像头数");  // reveals slot 2, on the next camera: the held one
  CameraView& view = program.view(2);
  ASSERT_TRUE(WaitFor([&] { return view.showsCameraHeld(); }, 8000));
  EXPECT_EQ(view.framesShown(), 0);

  ASSERT_TRUE(WaitFor([&] { return view.framesShown() > 2; }, 20000));
  EXPECT_FALSE(view.showsCameraGone());
  std::vector<std::string> names;
  for (const Camera& c : program.engine.cameras().list()) names.push_back(c.name);
  EXPECT_EQ(names[1], "Emulated Webcam 1");
}

}  // namespace
}  // namespace vidmora::test
