#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <windows.h>

#include "os/desktop/hotkeys/hotkey_grabs_windows.h"
#include "os/desktop/hotkeys/hotkey_platform.h"

namespace vidmora {
namespace {

// WM_HOTKEY is posted to the thread that registered, with the window's handle: Qt's event
// dispatcher shows every message it takes from the queue to its native event filters first.
class QtWin32HotkeyGrabs : public Win32HotkeyGrabs, private QAbstractNativeEventFilter {
 public:
  QtWin32HotkeyGrabs() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~QtWin32HotkeyGrabs() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  }

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    OnMessage(reinterpret_cast<std::uintptr_t>(msg->hwnd), msg->message, msg->wParam);
    return false;
  }
};

}  // namespace

std::unique_ptr<HotkeyPlatform> CreateHotkeyPlatform(LabelFeedbackSender sendFeedback) {
  return std::make_unique<HotkeyPlatform>(std::make_unique<QtWin32HotkeyGrabs>(), sendFeedback);
}

}  // namespace vidmora
