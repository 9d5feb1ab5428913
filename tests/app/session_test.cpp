// The session a start comes back to, on the real windows with recording stand-ins for the cameras:
// what the window holds is read back as the session it came from, and no dialog asks anything.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/session.h"
#include "system/camera_slots.h"
#include "system/main_window.h"
#include "tests/support/test_system.h"
#include "windowing/forms.h"

namespace vidmora::test {
namespace {

SlotSession Kept(std::string camera, bool records) {
  return {std::move(camera), "640x480 YUY2 30/1", "mpeg4 bitrate=800 keyint=30 quality=85", records};
}

bool AskedAnything(const CallLog& calls) {
  return std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.find("Dialog") != std::string::npos; });
}

int Starts(const CallLog& calls, int slot) {
  const std::string prefix = std::to_string(slot) + ":StartCapture(";
  return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

struct ResumeCase {
  const char* name;
  Session kept;
  std::string caption;  // the window's after the resume; "@" stands for the caption it had before
  bool recordEnabled, stopEnabled;
};

class SessionResumed : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(SessionResumed, ComesBackWithoutADialogAndReadsBackAsItWas) {
  const ResumeCase& c = GetParam();
  TestSystem system;
  system.start();
  system.calls.clear();
  const std::string before = system.forms->caption(Window::Main, "");
  ResumeSession(system.sys(), c.kept);

  EXPECT_FALSE(AskedAnything(system.calls)) << ::testing::PrintToString(system.calls);
  for (const CameraSlot& slot : kCameraSlots) {
    SCOPED_TRACE(slot.number);
    const bool inView = slot.number <= c.kept.camerasInView;
    EXPECT_EQ(system.forms->visible(Window::Main, slot.device), inView);
    EXPECT_EQ(Starts(system.calls, slot.number), c.kept.perSlot[slot.number - 1].records ? 1 : 0);
    const std::string restore = std::to_string(slot.number) + ":RestoreChoices(" + c.kept.perSlot[slot.number - 1].camera +
                                ",640x480 YUY2 30/1,mpeg4 bitrate=800 keyint=30 quality=85)";
    EXPECT_EQ(std::count(system.calls.begin(), system.calls.end(), restore), inView ? 1 : 0);
  }
  std::string caption = c.caption;
  if (caption.rfind("@", 0) == 0) caption.replace(0, 1, before);
  EXPECT_EQ(system.forms->caption(Window::Main, ""), caption);
  EXPECT_EQ(!system.forms->disabled(Window::Main, kRecordButton), c.recordEnabled);
  EXPECT_EQ(!system.forms->disabled(Window::Main, kStopButton), c.stopEnabled);
  EXPECT_EQ(system.forms->alwaysOnTop(Window::Main), c.kept.onTop);
  EXPECT_EQ(SessionNow(system.sys()), c.kept);

  // Stop is what ends a recording for the next start as well.
  system.click(kStopButton);
  if (c.stopEnabled) {
    Session stopped = c.kept;
    for (SlotSession& slot : stopped.perSlot) slot.records = false;
    EXPECT_EQ(SessionNow(system.sys()), stopped);
  }
}

Session FourCamerasOneAndThreeRecording() {
  Session s;
  s.camerasInView = 4;
  s.perSlot = {Kept("test:2", true), Kept("test:1", false), Kept("device:Cam@usb-1", true), Kept("test:4", false)};
  s.onTop = true;
  return s;
}

Session OneCameraRecording() {
  Session s;
  s.perSlot[0] = Kept("test:1", true);
  return s;
}

Session TwoCamerasPreviewing() {
  Session s;
  s.camerasInView = 2;
  s.perSlot[0] = Kept("test:1", false);
  s.perSlot[1] = Kept("test:3", false);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionResumed,
    ::testing::Values(
        // With more than one camera Record is disabled: each slot records on its own.
        ResumeCase{"FourCamerasOneAndThreeRecording", FourCamerasOneAndThreeRecording(),
                   "@" + std::string(Slot(1).captionSuffix) + std::string(Slot(3).captionSuffix),
                   false, true},
        // One camera: it was recorded with Record, and the buttons say so.
        ResumeCase{"OneCameraRecording", OneCameraRecording(), std::string(kRecordingCaption), false, true},
        ResumeCase{"TwoCamerasPreviewing", TwoCamerasPreviewing(), "@", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionNow, FollowsTheClicksThatMakeIt) {
  TestSystem system;
  system.start();
  EXPECT_EQ(SessionNow(system.sys()).camerasInView, 1);
  system.click(kCameraCountButton);  // 2摄像头
  system.click(kAlwaysOnTopButton);
  system.click(kCameraRecordButton);  // 镜头1 is checked once camera 2 is in
  Session now = SessionNow(system.sys());
  EXPECT_EQ(now.camerasInView, 2);
  EXPECT_TRUE(now.onTop);
  EXPECT_TRUE(now.perSlot[0].records);
  EXPECT_FALSE(now.perSlot[1].records);
  system.click(kStopButton);
  EXPECT_FALSE(SessionNow(system.sys()).perSlot[0].records);
}

}  // namespace
}  // namespace vidmora::test
