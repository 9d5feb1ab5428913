#include "capture/recorder/frame_slots.h"

namespace vidmora {

namespace {
constexpr long long kSecondNs = 1000000000;
}

void FrameSlotClock::hold() {
  holding_ = true;
  fresh_ = true;
}

std::vector<FrameSlotClock::Slot> FrameSlotClock::picture(long long capturedNs) {
  if (capturedNs < 0) return {};  // taken before the capture started
  hold();
  return fill(capturedNs, true);
}

std::vector<FrameSlotClock::Slot> FrameSlotClock::finish(long long endNs) { return fill(endNs, false); }

std::vector<FrameSlotClock::Slot> FrameSlotClock::fill(long long endNs, bool inclusive) {
  std::vector<Slot> slots;
  while (holding_ && (inclusive ? slotTime(next_) <= endNs : slotTime(next_) < endNs) && !limitReached()) {
    slots.push_back({slotTime(next_), periodNs_, !fresh_});
    fresh_ = false;
    ++next_;
  }
  return slots;
}

SoundCut CutSound(long long capturedNs, long long sizeBytes, int bytesPerFrame, int rate, long long limitNs) {
  SoundCut cut;
  if (bytesPerFrame <= 0 || rate <= 0) return cut;
  const long long duration = (sizeBytes / bytesPerFrame) * kSecondNs / rate;
  if (capturedNs + duration <= 0) return cut;
  if (limitNs >= 0 && capturedNs >= limitNs) return cut;
  if (capturedNs < 0) cut.skipBytes = ((-capturedNs) * rate / kSecondNs) * bytesPerFrame;
  if (cut.skipBytes >= sizeBytes) return cut;
  cut.keep = true;
  cut.ptsNs = capturedNs < 0 ? 0 : capturedNs;
  cut.durationNs = ((sizeBytes - cut.skipBytes) / bytesPerFrame) * kSecondNs / rate;
  return cut;
}

}  // namespace vidmora
