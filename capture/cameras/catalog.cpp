#include "capture/cameras/catalog.h"

#include <algorithm>

namespace vidmora {

std::vector<Camera> CameraCatalog::list() const {
  std::vector<Camera> cameras;
  for (const auto& source : sources_)
    for (Camera& c : source->cameras()) cameras.push_back(std::move(c));
  return cameras;
}

std::optional<Camera> CameraCatalog::find(const std::string& id) const {
  for (Camera& c : list())
    if (c.id == id || std::find(c.formerIds.begin(), c.formerIds.end(), id) != c.formerIds.end()) return std::move(c);
  return std::nullopt;
}

}  // namespace vidmora
