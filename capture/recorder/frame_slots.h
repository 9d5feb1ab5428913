#pragma once
#include <vector>

namespace vidmora {

// The picture timing of a recording, in nanoseconds since its start. A file holds one picture per
// requested period (slot) from 0, whatever rate the camera delivers: each slot takes the first
// camera frame captured at or after it, so when the camera is late the frame that finally comes
// fills every slot it skipped. Nothing is stamped at or past the time limit, and at the end the
// last picture fills the slots up to the end time, so the file lasts as long as the capture did.
class FrameSlotClock {
 public:
  struct Slot {
    long long ptsNs;
    long long durationNs;
    bool repeat;  // the picture was already written: the camera was late
  };

  // limitNs < 0: no time limit.
  FrameSlotClock(long long periodNs, long long limitNs) : periodNs_(periodNs), limitNs_(limitNs) {}

  // A picture to stamp is at hand before any frame of this recording came (the camera's newest).
  void hold();
  // A camera frame captured `capturedNs` after the start: the slots it fills now. A frame from
  // before the start fills nothing and is not held.
  std::vector<Slot> picture(long long capturedNs);
  // The recording ends at `endNs`: the held picture fills the slots before it.
  std::vector<Slot> finish(long long endNs);
  // The next slot lies at or past the time limit: the recording is complete.
  bool limitReached() const { return limitNs_ >= 0 && slotTime(next_) >= limitNs_; }
  // Where the slot after the last one stamped begins: a recording that follows on starts there.
  long long nextSlotNs() const { return slotTime(next_); }

 private:
  long long slotTime(long long slot) const { return slot * periodNs_; }
  std::vector<Slot> fill(long long endNs, bool inclusive);

  const long long periodNs_;
  const long long limitNs_;
  long long next_ = 0;
  bool holding_ = false;
  bool fresh_ = false;
};

// What part of a microphone buffer a recording keeps. Sound keeps its capture times, so that it
// stays in step with the pictures: sound from before the start is cut at the frame where the
// recording starts, sound at or past the time limit is dropped.
struct SoundCut {
  bool keep = false;
  long long skipBytes = 0;
  long long ptsNs = 0;
  long long durationNs = 0;
};
// `capturedNs` since the start (negative: before it); limitNs < 0: no time limit.
SoundCut CutSound(long long capturedNs, long long sizeBytes, int bytesPerFrame, int rate, long long limitNs);

}  // namespace vidmora
