// The names the event table and the handlers use against the windows as described: each is a
// control of its window, of a kind that raises the bound event or takes the reads and writes the
// handlers make. A misspelt or misplaced name would otherwise only show as a button that does nothing.
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include "app/event_table.h"
#include "app/window_descriptions.h"
#include "system/camera_slots.h"
#include "system/help_window.h"
#include "system/main_window.h"
#include "windowing/forms.h"
#include "windowing/label_feedback.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_system.h"

namespace vidmora::test {
namespace {

const ControlDescription* Find(Window window, std::string_view name) {
  for (const ControlDescription& c : Description(window).controls)
    if (c.name == name) return &c;
  return nullptr;
}

// What raises each event: a kind of control, or the window itself (no kind).
struct Raiser {
  Event event;
  std::optional<ControlKind> kind;
};
constexpr Raiser kRaisers[] = {
    {Event::Created, std::nullopt},          {Event::WillBeDestroyed, std::nullopt},
    {Event::Clicked, ControlKind::Button},   {Event::Tick, ControlKind::Timer},
    {Event::RightPress, ControlKind::Label}, {Event::Feedback, ControlKind::Label},
    {Event::LeftPress, ControlKind::PictureBox},
    {Event::CaptureFailed, ControlKind::VideoDevice}, {Event::CameraLost, ControlKind::VideoDevice},
    {Event::CameraBack, ControlKind::VideoDevice},
};

TEST(WindowVocabulary, EveryBindingNamesAControlThatRaisesItsEvent) {
  for (const EventBinding& binding : EventTable()) {
    SCOPED_TRACE(std::string(binding.control) + " event " + std::to_string(static_cast<int>(binding.event)));
    const Raiser* raiser = std::find_if(std::begin(kRaisers), std::end(kRaisers),
                                        [&](const Raiser& r) { return r.event == binding.event; });
    ASSERT_NE(raiser, std::end(kRaisers));
    if (!raiser->kind) {
      EXPECT_EQ(binding.control, kTheWindow);
      continue;
    }
    const ControlDescription* control = Find(binding.window, binding.control);
    ASSERT_NE(control, nullptr) << "no such control";
    EXPECT_EQ(control->kind, *raiser->kind);
  }
  // Only the main window's closing reaches a handler.
  for (const EventBinding& binding : EventTable())
    if (binding.event == Event::WillBeDestroyed) {
      EXPECT_EQ(binding.window, Window::Main);
    }
}

TEST(WindowVocabulary, EveryNamedControlExistsWithTheKindHandlersRelyOn) {
  struct Named {
    Window window;
    NamedControl control;
  };
  std::vector<Named> names;
  for (const NamedControl& c : kMainWindowControls) names.push_back({Window::Main, c});
  for (const NamedControl& c : kHelpWindowControls) names.push_back({Window::Help, c});
  for (const CameraSlot& slot : kCameraSlots) {
    names.push_back({Window::Main, {slot.device, ControlKind::VideoDevice}});
    names.push_back({Window::Main, {slot.frame, ControlKind::PictureBox}});
    names.push_back({Window::Main, {slot.radioButton, ControlKind::RadioButton}});
    names.push_back({Window::Main, {slot.timer, ControlKind::Timer}});
  }
  for (const Named& n : names) {
    SCOPED_TRACE(std::string(n.control.name));
    const ControlDescription* control = Find(n.window, n.control.name);
    ASSERT_NE(control, nullptr) << "no such control";
    EXPECT_EQ(control->kind, n.control.kind);
  }
}

// The captions the handlers compare against are those the buttons start with, and the count
// button's steps lead from one camera in view to all of them.
TEST(WindowVocabulary, ButtonsStartInAStateTheirHandlersKnowAndTheCountStepsFormOneChain) {
  EXPECT_EQ(Find(Window::Main, kCameraCountButton)->text, kCameraCountSteps.front().caption);
  EXPECT_EQ(Find(Window::Main, kSourceButton)->text, kSourceOpensDialog);
  EXPECT_EQ(Find(Window::Main, kAlwaysOnTopButton)->text, kPutOnTop);
  ASSERT_EQ(kCameraCountSteps.size(), kCameraSlots.size());
  for (std::size_t i = 0; i < kCameraCountSteps.size(); ++i) {
    EXPECT_EQ(kCameraCountSteps[i].camerasInView, static_cast<int>(i) + 1);
    EXPECT_EQ(CameraCountStepOf(kCameraCountSteps[i].caption), &kCameraCountSteps[i]);
    if (i + 1 < kCameraCountSteps.size()) {
      EXPECT_EQ(kCameraCountSteps[i].next, kCameraCountSteps[i + 1].caption);
    }
  }
  EXPECT_TRUE(CountClickEndsProgram(kCameraCountSteps.back().caption));
}

// Every handler in every state its controls can be in, through the real windows: the windowing
// layer names each control it does not know or of the wrong kind in vidmora.windows.
TEST(WindowVocabulary, EveryHandlerInEveryStateUsesOnlyControlsOfTheRightKind) {
  LogCapture log;
  {
    TestSystem t;
    t.start();  // both windows' created handlers
    QTest::mousePress(t.widget(Window::Help, kHelpPictureBox1), Qt::LeftButton);
    t.click(kAlwaysOnTopButton);
    t.click(kAlwaysOnTopButton);
    t.click(kSourceButton);  // camera 1's source dialog
    t.click(kSnapshotButton);
    t.click(kRecordButton);
    t.tick(Slot(1).timer);
    t.click(kStopButton);
    for (int step = 1; step < 4; ++step) t.click(kCameraCountButton);
    t.click(kSourceButton);  // today's folder
    t.click(kSourceSettingsButton);
    for (const CameraSlot& slot : kCameraSlots) t.sys().ui.setChecked(Window::Main, slot.radioButton, true);
    t.click(kCameraRecordButton);
    for (const CameraSlot& slot : kCameraSlots) t.tick(slot.timer);
    t.click(kSnapshotButton);
    t.click(kStopButton);
    t.rightPress(326, 260);  // hides the window
    ASSERT_FALSE(t.sys().ui.visible(Window::Main, kTheWindow));
    SendLabelFeedback(t.sys().ui.handle(Window::Main, kHotkeyLabel), 33001, 0);
    ASSERT_TRUE(t.sys().ui.visible(Window::Main, kTheWindow));
    t.click(kCameraCountButton);  // the last step ends the program
    EXPECT_EQ(t.exitCode(), 0);
  }
  {
    TestSystem t;
    t.start();
    t.widget(Window::Main, kTheWindow)->close();  // the main window's closing handler
    EXPECT_EQ(t.exitCode(), 0);
  }
  EXPECT_EQ(log.texts("vidmora.windows", QtCriticalMsg), std::vector<std::string>{});
}

}  // namespace
}  // namespace vidmora::test
