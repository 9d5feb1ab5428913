#include "tests/support/x_keyboard.h"

#include <QProcess>
#include <QString>

#include "tests/support/file_checks.h"
#include "tests/support/window_manager_sync.h"
#include "tests/support/x_window_properties.h"

// After Qt: Xlib defines None, Bool, Status and the like.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vidmora::test {

bool PressKeysIn(unsigned long window, const char* keys, int ms) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const auto framed = [&] { return WindowProperty(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4; };
  const auto active = [&] {
    const auto a = WindowProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return !a.empty() && a[0] == window;
  };
  bool ready = WaitFor(framed, ms) && SyncWithWindowManager(display, ms) && SyncWithClient(display, window, ms) &&
               SyncWithWindowManager(display, ms);
  if (ready) {
    QProcess::execute("xdotool", {"windowactivate", "--sync", QString::number(window)});
    // The program takes the keys by the window it believes has the focus: it must have seen the change.
    ready = WaitFor(active, ms) && SyncWithClient(display, window, ms) && active();
  }
  XCloseDisplay(display);
  if (ready) QProcess::execute("xdotool", {"key", "--clearmodifiers", keys});
  return ready;
}

}  // namespace vidmora::test
