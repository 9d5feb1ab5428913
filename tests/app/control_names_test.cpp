// A control name the window does not hold is said out loud in vidmora.windows instead of failing
// unseen; the names that are no mistake (the window itself, a closed window, the end) stay quiet.
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "app/event_table.h"
#include "app/window_descriptions.h"
#include "windowing/forms.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

constexpr std::string_view kCategory = "vidmora.windows";

class ControlNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(forms.LoadWindow(Window::Main));
    log.clear();
  }
  std::vector<std::string> criticals() const { return log.texts(kCategory, QtCriticalMsg); }

  LogCapture log;
  QtForms forms{{&MainWindowDescription(), &HelpWindowDescription()}, EventTable(), NoDriverDeviceFactory()};
};

TEST_F(ControlNames, AMisspeltOrMistakenNameIsLoggedAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(QtForms&)> use;
    std::string logged;
  };
  const Case cases[] = {
      {"caption write", [](QtForms& f) { f.setCaption(Window::Main, "摄像头", "退出"); },
       R"(setCaption: MainWindow has no control "摄像头")"},
      {"caption read", [](QtForms& f) { EXPECT_EQ(f.caption(Window::Main, "摄像头 "), ""); },
       R"(caption: MainWindow has no control "摄像头 ")"},
      {"visibility", [](QtForms& f) { f.setVisible(Window::Main, "视频设备5", true); },
       R"(setVisible: MainWindow has no control "视频设备5")"},
      {"flag", [](QtForms& f) { EXPECT_FALSE(f.disabled(Window::Main, "录像按钮2")); },
       R"(disabled: MainWindow has no control "录像按钮2")"},
      {"period of a label", [](QtForms& f) { f.setPeriod(Window::Main, "标签1", 1000); },
       R"(setPeriod: MainWindow has no timer "标签1")"},
      {"check of a push button", [](QtForms& f) { f.setChecked(Window::Main, "录像按钮", true); },
       R"(setChecked: MainWindow has no radio button "录像按钮")"},
      {"picture of the window", [](QtForms& f) { f.setPicture(Window::Main, "", {}); },
       R"(setPicture: MainWindow has no picture box "")"},
      {"help control in the main window", [](QtForms& f) { f.setPicture(Window::Main, "图片框3", {}); },
       R"(setPicture: MainWindow has no picture box "图片框3")"},
      {"handle", [](QtForms& f) { EXPECT_EQ(f.handle(Window::Main, "标签"), 0u); },
       R"(handle: MainWindow has no control "标签")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    c.use(forms);
    EXPECT_EQ(criticals(), std::vector<std::string>{c.logged});
  }
  log.clear();
  EXPECT_EQ(forms.caption(Window::Main, "摄像头数"), "2摄像头");
  EXPECT_EQ(forms.period(Window::Main, "时钟1"), 0);
  EXPECT_FALSE(forms.checked(Window::Main, "录像按钮"));  // a push button may be read: never checked
  EXPECT_TRUE(criticals().empty());
}

TEST_F(ControlNames, AMisspeltDeviceIsLoggedAndIsADeviceWithoutDriver) {
  VideoDevice& device = forms.device(Window::Main, "视频设备 1");
  EXPECT_EQ(criticals(), std::vector<std::string>{R"(device: MainWindow has no video device "视频设备 1")"});
  EXPECT_FALSE(device.SelectSource(1));
  EXPECT_FALSE(device.failureText().empty());
}

TEST_F(ControlNames, TheWindowAClosedWindowAndTheEndAreNoMistakes) {
  forms.setCaption(Window::Main, "", "正在预览");  // the empty name is the window
  EXPECT_EQ(forms.widget(Window::Main, "")->windowTitle(), QString::fromUtf8("正在预览"));
  EXPECT_FALSE(forms.isOpen(Window::Help));  // a closed window's controls read as nothing
  EXPECT_EQ(forms.caption(Window::Help, "标签1"), "");
  forms.setPicture(Window::Help, "图片框1", {});
  forms.End(0);
  VideoDevice& device = forms.device(Window::Main, "视频设备1");  // after the end: no driver
  EXPECT_FALSE(device.AbortCapture());
  EXPECT_EQ(forms.caption(Window::Main, "摄像头数"), "");
  EXPECT_TRUE(criticals().empty()) << criticals().front();
}

void Nothing(System&, const EventData&) {}

TEST(ControlNamesOfBindings, ABindingNoControlCanRaiseIsLoggedWhenTheWindowsAreMade) {
  const EventBinding bindings[] = {
      {Window::Main, "时钟5", Event::Tick, Nothing},          // no such control
      {Window::Main, "标签2", Event::Clicked, Nothing},       // a label is never clicked
      {Window::Help, "图片框1", Event::RightPress, Nothing},  // a picture box takes left presses
      {Window::Main, "摄像头数", Event::Created, Nothing},    // only the window is created
      {Window::Main, "摄像头数", Event::Clicked, Nothing},    // right
  };
  LogCapture log;
  QtForms forms{{&MainWindowDescription(), &HelpWindowDescription()}, bindings, NoDriverDeviceFactory()};
  EXPECT_EQ(log.texts(kCategory, QtCriticalMsg),
            (std::vector<std::string>{R"(tick binding: MainWindow has no timer "时钟5")",
                                      R"(click binding: MainWindow has no button "标签2")",
                                      R"(right-press binding: HelpWindow has no label "图片框1")",
                                      "event binding: only the window itself is created and destroyed, not 摄像头数"}));
}

TEST(Pictures, BytesThatAreNoJpegAreLoggedWithTheLibrarysReason) {
  LogCapture log;
  QtForms forms{{&MainWindowDescription(), &HelpWindowDescription()}, EventTable(), NoDriverDeviceFactory()};
  ASSERT_TRUE(forms.LoadWindow(Window::Main));
  log.clear();
  const unsigned char broken[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
  forms.setPicture(Window::Main, "图片框1", broken);
  const std::vector<std::string> warnings = log.texts(kCategory, QtWarningMsg);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].rfind("JPEG not decoded: ", 0), 0u) << warnings[0];  // then libjpeg's own words
  EXPECT_GT(warnings[0].size(), std::string("JPEG not decoded: ").size());
  EXPECT_EQ(warnings[1], "setPicture of 图片框1 gets 11 bytes that are no readable JPEG: it shows none");
  log.clear();
  forms.setPicture(Window::Main, "图片框1", {});  // clearing the picture is no failure
  EXPECT_TRUE(log.messages().empty());
}

}  // namespace
}  // namespace vidmora::test
