// Both windows as built, before any handler has run: every control's kind, place, size, parent,
// initial state, text and stacking as the widgets show them, against the windows' descriptions.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "app/event_table.h"
#include "app/window_descriptions.h"
#include "windowing/qt_widgets.h"
#include "windowing/forms.h"

namespace vidmora::test {
namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool IsKind(QWidget* w, ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return dynamic_cast<QPushButton*>(w) != nullptr;
    case ControlKind::RadioButton: return dynamic_cast<QtRadioButton*>(w) != nullptr;
    case ControlKind::Label: return dynamic_cast<QtLabel*>(w) != nullptr;
    case ControlKind::PictureBox: return dynamic_cast<QtPictureBox*>(w) != nullptr;
    case ControlKind::Timer: return dynamic_cast<QtTimer*>(w) != nullptr;
    case ControlKind::VideoDevice: return dynamic_cast<QtVideoArea*>(w) != nullptr;
  }
  return false;
}

// Position among the widget siblings, 0 at the bottom of the stack.
int StackIndex(QWidget* w) {
  int index = 0;
  for (QObject* sibling : w->parentWidget()->children()) {
    if (sibling == w) return index;
    if (sibling->isWidgetType()) ++index;
  }
  return -1;
}

class WindowTables : public ::testing::Test {
 protected:
  // No handlers attached: the windows stay exactly as built.
  QtForms forms{{&MainWindowDescription(), &HelpWindowDescription()}, EventTable(), NoDriverDeviceFactory()};

  // Every control as its window's description lays it out: kind, place, size, parent, initial
  // state, text, and stacking among its siblings.
  void ExpectControlsAsDescribed(Window window) {
    ASSERT_TRUE(forms.LoadWindow(window));
    const std::span<const ControlDescription> described = Description(window).controls;
    QWidget* top = forms.widget(window, "");
    int controls = 0;
    for (QWidget* w : top->findChildren<QWidget*>()) controls += !w->objectName().isEmpty();
    EXPECT_EQ(controls, static_cast<int>(described.size())) << "controls that no row describes";
    for (std::size_t i = 0; i < described.size(); ++i) {
      const ControlDescription& c = described[i];
      SCOPED_TRACE(std::string(c.name));
      QWidget* w = forms.widget(window, c.name);
      ASSERT_NE(w, nullptr);
      const QString text = c.kind == ControlKind::Label && c.text.empty() ? QStringLiteral("标签") : Text(c.text);
      EXPECT_EQ(w->objectName(), Text(c.name));
      EXPECT_TRUE(IsKind(w, c.kind));
      EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
      EXPECT_EQ(w->parentWidget(), c.parent.empty() ? top : forms.widget(window, c.parent));
      EXPECT_EQ(forms.visible(window, c.name), c.visible);
      EXPECT_EQ(forms.disabled(window, c.name), c.disabled);
      if (auto* button = dynamic_cast<QAbstractButton*>(w)) {
        EXPECT_EQ(button->text(), text);
        EXPECT_EQ(forms.caption(window, c.name), text.toStdString());
      }
      if (auto* label = dynamic_cast<QLabel*>(w)) {
        EXPECT_EQ(label->text(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(forms.caption(window, c.name), text.toStdString());
        EXPECT_EQ(label->wordWrap(), c.wrap);
      }
      if (auto* radio = dynamic_cast<QRadioButton*>(w)) {
        EXPECT_FALSE(radio->isChecked());
      }
      if (auto* timer = dynamic_cast<QtTimer*>(w)) {
        EXPECT_EQ(timer->running(), c.period > 0);
        EXPECT_EQ(forms.period(window, c.name), c.period);
      }
      // Every later row among the same siblings lies below this one.
      for (std::size_t j = i + 1; j < described.size(); ++j) {
        if (QWidget* below = forms.widget(window, described[j].name); below->parentWidget() == w->parentWidget()) {
          EXPECT_GT(StackIndex(w), StackIndex(below)) << "should lie above " << described[j].name;
        }
      }
    }
  }
};

TEST_F(WindowTables, MainWindowControlsAreBuiltAsDescribed) { ExpectControlsAsDescribed(Window::Main); }

TEST_F(WindowTables, HelpWindowControlsAreBuiltAsDescribed) {
  ExpectControlsAsDescribed(Window::Help);
  auto* label = dynamic_cast<QLabel*>(forms.widget(Window::Help, "标签1"));
  EXPECT_TRUE(label->wordWrap());
  EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST_F(WindowTables, PictureBoxBorders) {
  ASSERT_TRUE(forms.LoadWindow(Window::Main));
  ASSERT_TRUE(forms.LoadWindow(Window::Help));
  for (const char* name : {"图片框1", "图片框2", "图片框4", "图片框5", "图片框6"}) {
    auto* box = dynamic_cast<QFrame*>(forms.widget(Window::Main, name));
    EXPECT_EQ(box->frameStyle(), QFrame::Box | QFrame::Plain) << name;
    EXPECT_EQ(box->frameWidth(), 1) << name;
  }
  for (const char* name : {"图片框1", "图片框2"}) {
    auto* box = dynamic_cast<QFrame*>(forms.widget(Window::Help, name));
    EXPECT_EQ(box->frameStyle(), QFrame::Panel | QFrame::Raised) << name;
  }
  // 图片框4 clips its nested 图片框5 to its own last two columns (in the four-camera layout).
  forms.setWidth(Window::Main, 660);
  forms.setHeight(Window::Main, 562);
  QWidget* nested = forms.widget(Window::Main, "图片框5");
  EXPECT_EQ(nested->visibleRegion().boundingRect(), QRect(0, 0, 2, 242));
}

TEST_F(WindowTables, WindowsAreFixedCentredAndCaptioned) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (const WindowDescription* s : {&MainWindowDescription(), &HelpWindowDescription()}) {
    ASSERT_TRUE(forms.LoadWindow(s->window));
    QWidget* w = forms.widget(s->window, "");
    SCOPED_TRACE(std::string(s->name));
    EXPECT_EQ(w->objectName(), Text(s->name));
    EXPECT_EQ(forms.width(s->window), s->outerWidth);
    EXPECT_EQ(forms.height(s->window), s->outerHeight);
    // The outer rectangle, frame included, has the window's size and is centred on the screen.
    const QPoint centred((screen.width() - s->outerWidth) / 2, (screen.height() - s->outerHeight) / 2);
    EXPECT_EQ(w->frameGeometry(), QRect(centred, QSize(s->outerWidth, s->outerHeight)));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());  // the user cannot resize it
    EXPECT_EQ(forms.caption(s->window, ""), s->caption);
    EXPECT_EQ(w->windowTitle(), Text(s->caption));
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), s->minimiseButton);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->windowType(), Qt::Window);  // a normal window, with its task-bar button
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_TRUE(w->isVisible());
  }
}

}  // namespace
}  // namespace vidmora::test
