#pragma once
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "system/controls.h"
#include "windowing/device_factory.h"
#include "system/program.h"
#include "system/window_description.h"

class QWidget;

namespace vidmora {

class QtWindow;

// The windowing layer over Qt Widgets: builds windows from their descriptions, carries out every
// property read and write, and routes each event to its handler. All on the GUI thread.
// A control name that the window's description does not hold, or that names a control of another
// kind than the read or write needs, is a mistake in a handler or table: it is logged as critical
// in vidmora.windows (and stops debug builds) instead of doing nothing unseen.
class QtForms : public Controls, public Program {
 public:
  QtForms(std::vector<const WindowDescription*> windows, std::span<const EventBinding> events, DeviceFactory devices);
  ~QtForms() override;

  // The handlers' view of the program; events reach no handler before this is given.
  void attach(System& system) { system_ = &system; }
  // Runs after every handled event, while the program goes on (not after the one that ends it).
  void afterEachEvent(std::function<void()> run) { afterEachEvent_ = std::move(run); }

  // Controls
  std::string caption(Window, std::string_view control) const override;
  void setCaption(Window, std::string_view control, std::string_view text) override;
  bool visible(Window, std::string_view control) const override;
  void setVisible(Window, std::string_view control, bool) override;
  bool disabled(Window, std::string_view control) const override;
  void setDisabled(Window, std::string_view control, bool) override;
  bool checked(Window, std::string_view control) const override;
  void setChecked(Window, std::string_view control, bool) override;
  int width(Window) const override;
  int height(Window) const override;
  void setWidth(Window, int) override;
  void setHeight(Window, int) override;
  void setPlacement(Window, Placement) override;
  bool alwaysOnTop(Window) const override;
  void setAlwaysOnTop(Window, bool) override;
  int period(Window, std::string_view timer) const override;
  void setPeriod(Window, std::string_view timer, int ms) override;
  void setPicture(Window, std::string_view pictureBox, std::span<const unsigned char> jpeg) override;
  VideoDevice& device(Window, std::string_view videoDevice) override;
  std::uintptr_t handle(Window, std::string_view control) const override;

  // Program
  bool LoadWindow(Window) override;
  void End(int exitCode) override;

  // For the program's entry and for tests.
  bool isOpen(Window) const;
  QWidget* widget(Window, std::string_view control) const;  // nullptr when not open / unknown
  bool ended() const { return ended_; }
  int exitCode() const { return exitCode_; }

 private:
  struct OpenWindow;
  OpenWindow* open(Window) const;
  const WindowDescription* description(Window) const;
  // Whether `control` names the window itself or one of its described controls; with `kinds`
  // given, a control of one of them. Says so loudly when not.
  bool names(Window, std::string_view control, const char* use, std::initializer_list<ControlKind> kinds = {}) const;
  void checkBindings() const;
  void build(const WindowDescription&);
  void raise(Window, std::string_view control, Event, FeedbackNumbers = {});
  void close(Window);
  void destroy(Window);
  void applySize(OpenWindow&);
  void centre(OpenWindow&);
  void uncheckOtherRadioButtons(OpenWindow&, QWidget* clicked);
  void setCaptionOf(OpenWindow&, std::string_view control, std::string_view text);

  std::vector<const WindowDescription*> descriptions_;
  std::span<const EventBinding> events_;
  DeviceFactory devices_;
  System* system_ = nullptr;
  std::map<Window, std::unique_ptr<OpenWindow>> open_;
  std::vector<QPointer<QWidget>> doomed_;  // closed windows awaiting their deferred deletion
  std::unique_ptr<QWidget> orphanArea_;
  std::unique_ptr<VideoDevice> orphanDevice_;
  std::function<void()> afterEachEvent_;
  bool ended_ = false;
  int exitCode_ = 0;
};

}  // namespace vidmora
