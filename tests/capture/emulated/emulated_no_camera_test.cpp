// No camera at the start: the slot says so over its black picture, and shows the camera as soon
// as one is plugged in.
#include "capture/failures.h"
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams noCameraWebcams("EmulatedWebcamNoCamera", {{"EMULATED_WEBCAMS", "1"}, {"EMULATED_WEBCAM0_PLUG_MS", "8000"}});

TEST(EmulatedWebcamNoCamera, TheSlotSaysSoAndPicksUpTheCameraPluggedInLater) {
  ASSERT_TRUE(noCameraWebcams.running());
  ProgramOnWebcams program;
  CameraView& view = program.view(1);
  // Said once the program has looked for cameras, which the window does not wait for.
  EXPECT_TRUE(WaitFor([&] { return view.failureShown() == kFailureNoCamera; })) << view.failureShown();
  EXPECT_EQ(view.cameraShown(), "");

  ASSERT_TRUE(WaitFor([&] { return view.framesShown() > 2; }, 20000));
  EXPECT_EQ(view.cameraShown(), "device:Emulated Webcam 0@usb-0000:00:14.0-1");
  EXPECT_EQ(view.failureShown(), "");
}

}  // namespace
}  // namespace vidmora::test
