#include "os/desktop/stay_on_top.h"

#include <QWidget>
#include <windows.h>

#include "os/log/log_categories.h"

namespace vidmora {

// HWND_TOPMOST moves the window into the topmost band without activating, moving or resizing it;
// Qt's own flag would re-create a visible window. The band holds across hiding and showing.
void SetStaysOnTop(QWidget& window, bool on) {
  const HWND handle = reinterpret_cast<HWND>(window.winId());
  if (!SetWindowPos(handle, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER))
    qCWarning(lcWindows).noquote() << "always on top: SetWindowPos failed:" << qt_error_string(int(GetLastError()));
}

}  // namespace vidmora
