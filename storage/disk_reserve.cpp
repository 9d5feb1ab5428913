#include "storage/disk_reserve.h"

#include <algorithm>

namespace vidmora {

void DiskReserve::written(long long atNs, unsigned long long bytes) {
  ++chunks_;
  recent_.push_back({atNs, bytes});
  recentBytes_ += bytes;
  while (recent_.size() > 1 && recent_.front().atNs < atNs - kRateWindowNs) {
    recentBytes_ -= recent_.front().bytes;
    recent_.pop_front();
  }
}

unsigned long long DiskReserve::needed(long long atNs) const {
  long long ahead = kInFlightNs;
  if (limitNs_ >= 0) ahead = std::clamp(limitNs_ - atNs, 0ll, ahead);
  // Rates over the window, or over the time since the first write while the recording is young,
  // but never over less than a second: the first writes (headers, a key frame) come in a burst.
  const long long since = recent_.empty() ? 0 : atNs - recent_.front().atNs;
  const double span = double(std::max(since, 1'000'000'000ll));
  const double bytesToCome = double(recentBytes_) * double(ahead) / span;
  const double chunksToCome = double(recent_.size()) * double(ahead) / span;
  return kMarginBytes + kIndexBytesPerChunk * (chunks_ + (unsigned long long)chunksToCome) +
         (unsigned long long)bytesToCome;
}

}  // namespace vidmora
