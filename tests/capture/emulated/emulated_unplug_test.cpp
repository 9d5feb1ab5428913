// A webcam pulled out while it records and plugged in again three seconds later: the file ends
// complete, the slot says the camera is gone, and preview and recording come back by themselves,
// the recording in a file of its own, named by the time it goes on.
#include <tuple>

#include "capture/failures.h"
#include "capture/feeds/view.h"
#include "os/process/system_clock.h"
#include "storage/recording_name.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/emulated_webcams.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams unplugWebcams("EmulatedWebcamUnplug", {{"EMULATED_WEBCAM0_UNPLUG_MS", "8000"}, {"EMULATED_WEBCAM0_REPLUG_MS", "3000"}});

auto InOrder(const DateTime& t) { return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second); }

TEST(EmulatedWebcamUnplug, TheFileEndsCompleteAndTheRecordingResumesWhenTheCameraIsBack) {
  ASSERT_TRUE(unplugWebcams.running());
  ProgramOnWebcams program;
  LogCapture log;
  CameraView& view = program.view(1);
  ASSERT_TRUE(WaitFor([&] { return view.framesShown() > 2; }, 20000));
  program.app->click("停止按钮");
  program.app->click("录像按钮");
  const fs::path first = program.recording(1);
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, first, 10, 20000));

  // Pulled out: the slot says so, and the file is completed.
  ASSERT_TRUE(WaitFor([&] { return view.showsCameraGone(); }, 20000));
  EXPECT_EQ(view.failureShown(), kFailureCameraLost);
  ASSERT_TRUE(WaitFor([&] { return FramesWritten(program.engine, first) < 0; }, 20000));
  Probe interrupted = ProbeFile(first);
  EXPECT_TRUE(interrupted.readable);
  EXPECT_GE(interrupted.videoFrames, 10);

  // Back: pictures again, and the segment goes on in a file named by the time it went on.
  const DateTime lost = SystemClock().Now();
  ASSERT_TRUE(WaitFor([&] { return !view.showsCameraGone(); }, 20000));
  const long long shown = view.framesShown();
  EXPECT_TRUE(WaitFor([&] { return view.framesShown() > shown + 2; }, 20000));
  const fs::path resumed = program.recordingOtherThan(first);
  ASSERT_FALSE(resumed.empty());
  const DateTime back = SystemClock().Now();
  const std::optional<RecordingName> name = ParseRecordingName(resumed.parent_path().filename().string(),
                                                               resumed.filename().string());
  ASSERT_TRUE(name) << resumed;
  EXPECT_EQ(name->slot, 1);
  EXPECT_EQ(name->piece, 1);
  EXPECT_GE(InOrder(name->started), InOrder(lost));
  EXPECT_LE(InOrder(name->started), InOrder(back));
  EXPECT_EQ(resumed.parent_path().parent_path(), first.parent_path().parent_path());
  bool logged = false;
  for (const std::string& text : log.texts("vidmora.capture", QtInfoMsg))
    logged |= text.find("camera back: the recording goes on in " + resumed.string()) != std::string::npos;
  EXPECT_TRUE(logged) << "the log names the file by its path on this system";
  ASSERT_TRUE(WaitForRecordedFrames(program.engine, resumed, 10, 20000));
  EXPECT_EQ(view.failureShown(), "");
  ASSERT_TRUE(program.stopRecording());
  Probe after = ProbeFile(resumed);
  EXPECT_TRUE(after.readable);
  EXPECT_GE(after.videoFrames, 10);
}

}  // namespace
}  // namespace vidmora::test
