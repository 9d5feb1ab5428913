#pragma once

namespace vidmora {

// Which camera frames a preview converts: one per paint period, chosen by the frames' own times,
// so that a frame no paint would show is never decoded, scaled or converted. Streaming thread only.
class PaintRateGate {
 public:
  static constexpr long long kUnknownTime = -1;

  // Whether the frame captured at `ptsNs` (kUnknownTime: not stamped) goes to the preview when the
  // preview paints every `periodNs` (0: not at all).
  bool pass(long long ptsNs, long long periodNs) {
    if (periodNs <= 0) {
      due_ = kUnknownTime;
      return false;
    }
    if (ptsNs < 0) return true;
    // A frame a little early for its paint still serves it: camera frames jitter by a few
    // milliseconds, and waiting for the next one would halve the rate.
    const long long slack = periodNs / 4;
    if (due_ != kUnknownTime && ptsNs + slack < due_) return false;
    // On the paint grid while frames keep up; after a gap (or a new rate) it restarts from here.
    due_ = (due_ != kUnknownTime && ptsNs < due_ + periodNs) ? due_ + periodNs : ptsNs + periodNs;
    return true;
  }
  void reset() { due_ = kUnknownTime; }

 private:
  long long due_ = kUnknownTime;
};

}  // namespace vidmora
