#include "capture/cameras/catalog.h"

#include <algorithm>

#include "os/log/log_categories.h"
#include "storage/camera_numbering.h"

namespace vidmora {

namespace {

// "camera 1: HD USB Camera at usb-0000:00:14.0-1.2"
std::string NumberingLine(size_t number, const Camera& c) {
  std::string line = "camera " + std::to_string(number) + ": " + c.name;
  if (const std::string& where = c.usbPort.empty() ? c.node : c.usbPort; !where.empty()) line += " at " + where;
  return line;
}

}  // namespace

std::vector<Camera> CameraCatalog::list() const {
  std::vector<Camera> found;
  for (const auto& source : sources_)
    for (Camera& c : source->cameras()) found.push_back(std::move(c));
  std::vector<CameraPlace> places;
  for (const Camera& c : found) places.push_back({c.usbPort, c.name, c.node, c.synthetic});
  std::vector<Camera> cameras;
  for (size_t i : NumberingOrder(places)) cameras.push_back(std::move(found[i]));
  sayNumbering(cameras);
  return cameras;
}

void CameraCatalog::sayNumbering(const std::vector<Camera>& cameras) const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < cameras.size(); ++i) lines.push_back(NumberingLine(i + 1, cameras[i]));
  std::lock_guard lock(said_mutex_);
  if (said_ == lines) return;
  // At first every number; later only what changed, so that a camera plugged in says one line.
  const std::vector<std::string> before = said_.value_or(std::vector<std::string>{});
  if (lines.empty() && !said_) qCInfo(lcCapture) << "no camera found";
  for (size_t i = 0; i < lines.size(); ++i)
    if (i >= before.size() || before[i] != lines[i]) qCInfo(lcCapture).noquote() << QString::fromStdString(lines[i]);
  for (size_t i = lines.size(); i < before.size(); ++i)
    qCInfo(lcCapture).noquote() << QStringLiteral("camera %1: none now").arg(i + 1);
  said_ = std::move(lines);
}

std::optional<Camera> CameraCatalog::find(const std::string& id) const {
  for (Camera& c : list())
    if (c.id == id || std::find(c.formerIds.begin(), c.formerIds.end(), id) != c.formerIds.end()) return std::move(c);
  return std::nullopt;
}

}  // namespace vidmora
