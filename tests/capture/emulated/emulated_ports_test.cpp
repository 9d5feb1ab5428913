// Cameras are numbered by the USB port they hang on, not by the node the kernel gave them: with
// the webcams' ports in the reverse order of their nodes, camera 1 (slot 1's) is the webcam on
// the lowest port, /dev/video3.
#include <algorithm>

#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

// Two webcams of one model report the same name: only their ports tell them apart.
const EmulatedWebcams portsWebcams("EmulatedWebcamPorts", {{"EMULATED_WEBCAMS_PORTS", "4,3,2,1"},
                                                          {"EMULATED_WEBCAM1_NAME", "HD USB Camera"},
                                                          {"EMULATED_WEBCAM2_NAME", "HD USB Camera"}});

std::vector<std::string> NumberingLines(const LogCapture& log) {
  std::vector<std::string> lines;
  for (const std::string& t : log.texts("vidmora.capture", QtInfoMsg))
    if (t.rfind("camera ", 0) == 0 && t.find(": ") != std::string::npos) lines.push_back(t);
  return lines;
}

TEST(EmulatedWebcamPorts, CamerasAreNumberedByPortAndSlotsTakeThemInThatOrder) {
  ASSERT_TRUE(portsWebcams.running());
  LogCapture log;
  ProgramOnWebcams program;
  std::vector<std::string> ids;
  for (const Camera& c : program.engine.cameras().list()) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"device:Emulated Webcam 3@usb-0000:00:14.0-1",
                                           "device:HD USB Camera@usb-0000:00:14.0-2",
                                           "device:HD USB Camera@usb-0000:00:14.0-3",
                                           "device:Emulated Webcam 0@usb-0000:00:14.0-4"}));

  ASSERT_TRUE(program.showFourSlots());
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(program.view(slot).cameraShown(), ids[slot - 1]) << slot;

  // Said once, though the cameras were listed at every binding.
  EXPECT_EQ(NumberingLines(log), (std::vector<std::string>{"camera 1: Emulated Webcam 3 at usb-0000:00:14.0-1",
                                                           "camera 2: HD USB Camera at usb-0000:00:14.0-2",
                                                           "camera 3: HD USB Camera at usb-0000:00:14.0-3",
                                                           "camera 4: Emulated Webcam 0 at usb-0000:00:14.0-4"}));
}

// A webcam that another program holds at start cannot be asked its name or bus, yet keeps its
// number: its port comes from its node's device in sysfs.
const EmulatedWebcams heldPortWebcams("EmulatedWebcamHeldPort", {{"EMULATED_WEBCAMS_PORTS", "4,3,2,1"},
                                                                {"EMULATED_WEBCAM3_BUSY_MS", "3000"}});

TEST(EmulatedWebcamHeldPort, AHeldWebcamKeepsTheNumberOfItsPort) {
  ASSERT_TRUE(heldPortWebcams.running());
  LogCapture log;
  ProgramOnWebcams program;
  const std::vector<Camera> cameras = program.engine.cameras().list();
  ASSERT_EQ(cameras.size(), 4u);
  EXPECT_EQ(cameras.front().node, "/dev/video3");
  EXPECT_EQ(cameras.front().usbPort, "usb-0000:00:14.0-1");

  CameraView& view = program.view(1);
  ASSERT_TRUE(WaitFor([&] { return view.showsCameraHeld(); }, 8000));
  ASSERT_TRUE(WaitFor([&] { return view.framesShown() > 2; }, 20000));
  // The feed keeps the id it was opened under, which the catalog knows as the webcam's former one.
  const std::optional<Camera> shown = program.engine.cameras().find(view.cameraShown());
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->id, "device:Emulated Webcam 3@usb-0000:00:14.0-1");
  // Once free it says its name: camera 1 again, nothing else renumbered.
  const std::vector<std::string> lines = NumberingLines(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "camera 1: /dev/video3 at usb-0000:00:14.0-1");
  EXPECT_EQ(lines.back(), "camera 1: Emulated Webcam 3 at usb-0000:00:14.0-1");
  EXPECT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace vidmora::test
