// The program on four emulated USB webcams, found without udev by probing /dev/video*: the path a
// user's real cameras take, v4l2src included.
#include <set>

#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams webcamsProgramWebcams("EmulatedWebcamsProgram");

TEST(EmulatedWebcamsProgram, ListsTheFourWebcamsOnceEachWithTheirModes) {
  ASSERT_TRUE(webcamsProgramWebcams.running());
  ProgramOnWebcams program;
  std::vector<Camera> cameras = program.engine.cameras().list();
  std::set<std::string> names, ids;
  for (const Camera& c : cameras) {
    names.insert(c.name);
    ids.insert(c.id);
    EXPECT_EQ(c.modes.size(), 11u) << c.name;
    EXPECT_EQ(c.defaultMode, (CameraMode{640, 480, "YUY2", 30, 1})) << c.name;
  }
  EXPECT_EQ(names, (std::set<std::string>{"Emulated Webcam 0", "Emulated Webcam 1", "Emulated Webcam 2",
                                          "Emulated Webcam 3"}));
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(cameras.size(), 4u);
  EXPECT_EQ(cameras.front().id, "device:Emulated Webcam 0@usb-0000:00:14.0-1");
}

TEST(EmulatedWebcamsProgram, FourWebcamsPreviewAndRecordAtOnceIntoCompleteFiles) {
  ASSERT_TRUE(webcamsProgramWebcams.running());
  ProgramOnWebcams program;
  ASSERT_TRUE(program.showFourSlots());
  std::set<std::string> shown;
  for (int slot = 1; slot <= 4; ++slot) shown.insert(program.view(slot).cameraShown());
  EXPECT_EQ(shown.size(), 4u);
  program.recordEverySlot();
  for (int slot = 1; slot <= 4; ++slot)
    ASSERT_TRUE(WaitForRecordedFrames(program.engine, program.recording(slot), 30, 30000)) << slot;
  ASSERT_TRUE(program.stopRecording());
  for (int slot = 1; slot <= 4; ++slot) {
    SCOPED_TRACE(slot);
    Probe p = ProbeFile(program.recording(slot));
    EXPECT_TRUE(p.readable);
    EXPECT_GE(p.videoFrames, 30);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
  }
}

}  // namespace
}  // namespace vidmora::test
