// A webcam another program holds for a long while is tried again every half second: the log says
// so when it starts and when the camera opens, not at every try, so that a week of it cannot push
// the rest of the log out of its rotation.
#include <algorithm>

#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

constexpr int kHeldMs = 15000;  // about 30 tries of the feed and 15 looks for cameras
const EmulatedWebcams heldLogWebcams("EmulatedWebcamHeldLog", {{"EMULATED_WEBCAM1_BUSY_MS", std::to_string(kHeldMs)}});

TEST(EmulatedWebcamHeldLog, AHeldCameraIsSaidWhenItStartsAndWhenItOpensNotAtEveryTry) {
  ASSERT_TRUE(heldLogWebcams.running());
  LogCapture log;
  ProgramOnWebcams program;
  program.app->click("摄像头数");  // slot 2, on the held webcam
  CameraView& view = program.view(2);
  ASSERT_TRUE(WaitFor([&] { return view.showsCameraHeld(); }, 8000));
  ASSERT_TRUE(WaitFor([&] { return view.framesShown() > 2; }, kHeldMs + 15000));

  std::vector<std::string> capture;
  for (const LoggedMessage& m : log.messages())
    if (m.category == "vidmora.capture") capture.push_back(m.text);
  // Each try used to add three lines: some ninety by now.
  EXPECT_LE(capture.size(), 20u) << ::testing::PrintToString(capture);
  // The reason as it starts; its end repeats it with " lasted ".
  const auto starts = std::count_if(capture.begin(), capture.end(), [](const std::string& t) {
    return t.find("Device or resource busy") != std::string::npos && t.find(" lasted ") == std::string::npos;
  });
  EXPECT_EQ(starts, 2) << "the node's probe and the feed's open, once each";
  // Each end says how long it lasted and how many tries it took.
  const auto ended = std::find_if(capture.begin(), capture.end(), [](const std::string& t) {
    return t.find("open after") != std::string::npos && t.find("retries") != std::string::npos;
  });
  EXPECT_NE(ended, capture.end()) << ::testing::PrintToString(capture);
}

}  // namespace
}  // namespace vidmora::test
