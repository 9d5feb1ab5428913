// A webcam pulled out and plugged in again inside a segment, with segments of about 20 s
// (VIDMORA_TIME_SCALE): the resumed file, named by the time it went on, ends with its segment and
// the next segment starts in its own file, so the rotation goes on as if nothing had happened.
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams unplugRotationWebcams("EmulatedWebcamUnplugRotation", {{"EMULATED_WEBCAM0_UNPLUG_MS", "5000"},
                                                     {"EMULATED_WEBCAM0_REPLUG_MS", "2000"},
                                                     {"VIDMORA_TIME_SCALE", "60"}});

TEST(EmulatedWebcamUnplugRotation, TheResumedFileEndsWithItsSegmentAndTheNextOneStarts) {
  ASSERT_TRUE(unplugRotationWebcams.running());
  ProgramOnWebcams program;
  CameraView& view = program.view(1);
  program.app->click("停止按钮");
  program.app->click("录像按钮");
  const fs::path first = program.recording(1);
  auto beside = [&](int n) {
    fs::path p = first;
    p.replace_filename(first.stem().string() + "_" + std::to_string(n) + ".avi");
    return p;
  };
  ASSERT_TRUE(WaitFor([&] { return view.showsCameraGone(); }, 20000));
  // The clock of the program's rotation stands still here; the resumed file has the machine's time.
  const fs::path resumed = program.recordingOtherThan(first);
  ASSERT_FALSE(resumed.empty());
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, resumed, 5, 20000));
  // The segment's end: the resumed file is completed and the next segment records.
  ASSERT_TRUE(WaitFor([&] { return FramesWritten(program.engine, beside(2)) >= 0; }, 30000));
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, beside(2), 5, 20000));
  EXPECT_LT(FramesWritten(program.engine, resumed), 0);
  ASSERT_TRUE(program.stopRecording());
  for (const fs::path& file : {first, resumed, beside(2)}) {
    SCOPED_TRACE(file.filename().string());
    Probe p = ProbeFile(file);
    EXPECT_TRUE(p.readable);
    EXPECT_GE(p.videoFrames, 5);
  }
  EXPECT_FALSE(fs::exists(beside(3)));
}

}  // namespace
}  // namespace vidmora::test
