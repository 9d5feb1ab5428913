#include "capture/feeds/feed_registry.h"

#include "capture/gst/gst_init.h"

namespace vidmora {

std::shared_ptr<LiveFeed> FeedRegistry::acquire(const std::string& id, LiveFeed::Maker maker, const CameraMode& mode,
                                                bool preview) {
  EnsureGstreamer();
  if (auto it = feeds_.find(id); it != feeds_.end())
    if (auto feed = it->second.lock()) return feed;
  std::erase_if(feeds_, [](const auto& entry) { return entry.second.expired(); });
  auto feed = LiveFeed::Open(id, std::move(maker), mode, preview);
  feeds_[id] = feed;
  return feed;
}

std::shared_ptr<LiveFeed> FeedRegistry::find(const std::string& id) const {
  auto it = feeds_.find(id);
  return it == feeds_.end() ? nullptr : it->second.lock();
}

int FeedRegistry::viewersOf(const std::string& id) const {
  auto it = feeds_.find(id);
  auto feed = it == feeds_.end() ? nullptr : it->second.lock();
  return feed ? feed->viewers : 0;
}

}  // namespace vidmora
