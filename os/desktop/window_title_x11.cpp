#include "os/desktop/window_title.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "os/log/log_categories.h"

namespace vidmora {

void ShowEmptyCaptionAsIs(QWidget& window) {
  if (!window.windowTitle().isEmpty() || !window.testAttribute(Qt::WA_WState_Created)) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display()) return;  // no X server: nothing names the window after the program
  Display* display = x11->display();
  const auto native = static_cast<::Window>(window.winId());
  // Both names a window manager may read: the EWMH one that Qt filled, and the ICCCM one.
  unsigned char nothing = 0;
  XChangeProperty(display, native, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, &nothing, 0);
  XChangeProperty(display, native, XA_WM_NAME, XA_STRING, 8, PropModeReplace, &nothing, 0);
  XFlush(display);
  qCDebug(lcWindows) << "empty title bar kept on window" << native;
}

}  // namespace vidmora
