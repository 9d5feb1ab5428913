#pragma once
#include <map>
#include <memory>
#include <string>

#include "capture/feeds/feed.h"

namespace vidmora {

// The open feeds by id, so that a camera or microphone is opened once however many devices and
// recordings use it. GUI thread only.
class FeedRegistry {
 public:
  // The open feed of `id`, or a new one. `mode` only matters for cameras (`preview` true).
  std::shared_ptr<LiveFeed> acquire(const std::string& id, LiveFeed::Maker maker, const CameraMode& mode,
                                    bool preview);
  // The feed of `id` while it is open, else null.
  std::shared_ptr<LiveFeed> find(const std::string& id) const;
  // How many devices show camera `id` now.
  int viewersOf(const std::string& id) const;

 private:
  std::map<std::string, std::weak_ptr<LiveFeed>> feeds_;
};

}  // namespace vidmora
