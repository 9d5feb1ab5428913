#include "storage/camera_numbering.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace vidmora {

namespace {

// The hops of a port path "1.2.10" as numbers; a hop that is not a number counts as 0.
std::vector<unsigned long> Hops(std::string_view path) {
  std::vector<unsigned long> hops;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('.', start), path.size());
    unsigned long hop = 0;
    for (char c : path.substr(start, end - start)) {
      if (c < '0' || c > '9') {
        hop = 0;
        break;
      }
      hop = hop * 10 + unsigned(c - '0');
    }
    hops.push_back(hop);
    start = end + 1;
  }
  return hops;
}

// "usb-0000:00:14.0-1.2": the controller "usb-0000:00:14.0" and the port path "1.2". The
// controller's name (a PCI address, a platform device) holds dashes of its own; the path never does.
std::pair<std::string_view, std::string_view> Split(std::string_view port) {
  const size_t dash = port.rfind('-');
  if (dash == std::string_view::npos) return {port, {}};
  return {port.substr(0, dash), port.substr(dash + 1)};
}

}  // namespace

bool UsbPortBefore(std::string_view a, std::string_view b) {
  const auto [controllerA, pathA] = Split(a);
  const auto [controllerB, pathB] = Split(b);
  // PCI addresses are written at a fixed width, so their text sorts as their numbers do.
  if (controllerA != controllerB) return controllerA < controllerB;
  const std::vector<unsigned long> hopsA = Hops(pathA), hopsB = Hops(pathB);
  if (hopsA != hopsB) return hopsA < hopsB;
  return pathA < pathB;  // "1.02" and "1.2": still one order
}

std::vector<size_t> NumberingOrder(const std::vector<CameraPlace>& places) {
  std::vector<size_t> order(places.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Ranks: 0 on a USB port, 1 without one, 2 synthetic.
  auto rank = [&](size_t i) { return places[i].synthetic ? 2 : places[i].usbPort.empty() ? 1 : 0; };
  std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) {
    const CameraPlace& a = places[i];
    const CameraPlace& b = places[j];
    if (rank(i) != rank(j)) return rank(i) < rank(j);
    if (rank(i) == 2) return false;  // synthetic cameras in the order they are made
    if (rank(i) == 0 && a.usbPort != b.usbPort) return UsbPortBefore(a.usbPort, b.usbPort);
    if (a.name != b.name) return a.name < b.name;
    // "/dev/video9" before "/dev/video10"
    return std::make_tuple(a.node.size(), std::string_view(a.node)) < std::make_tuple(b.node.size(), std::string_view(b.node));
  });
  return order;
}

}  // namespace vidmora
