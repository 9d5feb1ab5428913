#pragma once
// What a pager reads off the X server about other programs' windows.
#include <string>
#include <vector>

struct _XDisplay;

namespace vidmora::test {

// The 32-bit values of a window's property of the given type (XA_WINDOW, XA_CARDINAL, XA_ATOM...);
// empty when the window or the property is not there.
std::vector<unsigned long> WindowProperty(_XDisplay* display, unsigned long window, const char* name,
                                          unsigned long type);

// The window's UTF-8 name (_NET_WM_NAME).
std::string WindowName(_XDisplay* display, unsigned long window);

// The windows of a process that the window manager manages, bottom of the stack first.
std::vector<unsigned long> ManagedWindowsOf(_XDisplay* display, long long pid);

}  // namespace vidmora::test
