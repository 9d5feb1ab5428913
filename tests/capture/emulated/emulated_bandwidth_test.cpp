// Four webcams on one USB controller without the bandwidth for a single uncompressed 640x480
// stream: each falls back to its compressed mode of the same size, and the one that has none to a
// smaller mode, which its slot names; all four run and record.
#include "capture/failures.h"
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams bandwidthWebcams("EmulatedWebcamBandwidth", {{"EMULATED_WEBCAMS_RAW_STREAMS", "0.25"}, {"EMULATED_WEBCAM3_FORMATS", "YUYV"}});

TEST(EmulatedWebcamBandwidth, CamerasFallBackToCompressedThenSmallerModesAndAllRecord) {
  ASSERT_TRUE(bandwidthWebcams.running());
  ProgramOnWebcams program;
  ASSERT_TRUE(program.showFourSlots());
  ASSERT_EQ(program.view(4).cameraShown(), "device:Emulated Webcam 3@usb-0000:00:14.0-4");
  for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(program.view(slot).noticeShown(), "") << slot;
  EXPECT_EQ(program.view(4).noticeShown(), std::string(kSmallerModeNotice) + "320x240 YUY2 30 fps");

  program.recordEverySlot();
  for (int slot = 1; slot <= 4; ++slot)
    ASSERT_TRUE(WaitForRecordedFrames(program.engine, program.recording(slot), 20, 30000)) << slot;
  ASSERT_TRUE(program.stopRecording());
  for (int slot = 1; slot <= 4; ++slot) {
    SCOPED_TRACE(slot);
    Probe p = ProbeFile(program.recording(slot));
    EXPECT_TRUE(p.readable);
    EXPECT_GE(p.videoFrames, 20);
    EXPECT_EQ(p.width, slot == 4 ? 320 : 640);
  }
}

}  // namespace
}  // namespace vidmora::test
