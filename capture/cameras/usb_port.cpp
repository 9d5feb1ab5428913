#include "capture/cameras/usb_port.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <vector>

namespace vidmora {

namespace {

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::string UsbPortOfSysfsPath(std::string_view path) {
  // Below the controller comes its root hub "usbN", then one folder per device on the way down
  // ("1-1" a hub, "1-1.2" the camera behind it), then the device's interfaces ("1-1.2:1.3").
  static const std::regex rootHub("usb[0-9]+");
  static const std::regex device("[0-9]+-([0-9.]+)");
  const std::vector<std::string> parts = Components(path);
  for (size_t hub = 1; hub < parts.size(); ++hub) {
    if (!std::regex_match(parts[hub], rootHub)) continue;
    std::string port;
    for (size_t i = hub + 1; i < parts.size(); ++i) {
      std::smatch m;
      if (!std::regex_match(parts[i], m, device)) break;  // an interface, or what lies below one
      port = m[1];
    }
    return port.empty() ? "" : "usb-" + parts[hub - 1] + "-" + port;
  }
  return "";
}

std::string UsbPortOfBusPath(std::string_view busPath) {
  // "<bus>-<controller>-usb-0:<port path>:<configuration>.<interface>"
  static const std::regex form("[a-z]+-(.+)-usb-[0-9]+:([0-9.]+)(:[0-9]+\\.[0-9]+)?");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(busPath.begin(), busPath.end(), m, form)) return "";
  return "usb-" + m[1].str() + "-" + m[2].str();
}

std::string UsbPortInCardName(std::string_view longName) {
  // The USB sound driver names its card "<product> at <usb port>, <speed> speed".
  static const std::regex form(".* at (usb-[^ ,]+-[0-9.]+)(,.*)?");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(longName.begin(), longName.end(), m, form)) return "";
  return m[1].str();
}

std::string UsbPortOfVideoNode(const std::string& sysfsRoot, const std::string& node) {
  const std::string name = std::filesystem::path(node).filename().string();
  if (name.empty()) return "";
  // realpath() of the link itself: the link is relative, "../../../1-1.2:1.0".
  const std::string link = sysfsRoot + "/class/video4linux/" + name + "/device";
  char* device = ::realpath(link.c_str(), nullptr);
  if (!device) return "";
  const std::string port = UsbPortOfSysfsPath(device);
  std::free(device);
  return port;
}

std::string SoundCardSysfsPath(const std::string& sysfsRoot, int card) {
  std::error_code error;
  const std::filesystem::path device =
      std::filesystem::canonical(std::filesystem::path(sysfsRoot) / "class/sound" / ("card" + std::to_string(card)) / "device", error);
  return error ? "" : device.string();
}

}  // namespace vidmora
