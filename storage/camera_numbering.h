#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vidmora {

// What decides a camera's number: where it hangs, not when the kernel found it.
struct CameraPlace {
  std::string usbPort;  // "usb-<controller>-<port path>", e.g. "usb-0000:00:14.0-1.2"; empty if unknown
  std::string name;
  std::string node;     // the /dev/video* node; empty if none
  bool synthetic = false;
};

// Whether USB port `a` comes before `b`: by controller, then by port path hop by hop, numerically
// ("1.2" before "1.10", a hub's port before the ports behind it).
bool UsbPortBefore(std::string_view a, std::string_view b);

// The order in which cameras are numbered, as indexes into `places`: cameras on a USB port by
// port, so that a camera keeps its number across reboots and replugs into the same port; then
// cameras without a known port by name, then node; synthetic cameras last. Equal places keep
// their given order.
std::vector<size_t> NumberingOrder(const std::vector<CameraPlace>& places);

}  // namespace vidmora
