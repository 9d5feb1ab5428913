#include "tests/support/x_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vidmora::test {

std::vector<unsigned long> WindowProperty(Display* display, unsigned long window, const char* name,
                                          unsigned long type) {
  Atom actual;
  int format;
  unsigned long count = 0, rest;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  XSync(display, False);
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual, &format,
                         &count, &rest, &data) == Success && data) {
    if (format == 32) values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    XFree(data);
  }
  return values;
}

std::string WindowName(Display* display, unsigned long window) {
  Atom type;
  int format;
  unsigned long count = 0, rest;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &rest, &data) == Success &&
      data) {
    text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

std::vector<unsigned long> ManagedWindowsOf(Display* display, long long pid) {
  std::vector<unsigned long> windows;
  for (unsigned long w : WindowProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
    if (auto p = WindowProperty(display, w, "_NET_WM_PID", XA_CARDINAL); !p.empty() && static_cast<long long>(p[0]) == pid)
      windows.push_back(w);
  return windows;
}

}  // namespace vidmora::test
