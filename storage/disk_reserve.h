#pragma once
#include <deque>

namespace vidmora {

// The room a recording keeps free on its disk, so that once the disk guard ends it the file can
// still take what is on its way to it and the index the muxer writes at the end: a fixed margin,
// index entries for every chunk written so far and for those still to come, and the bytes still to
// come. What is still to come is measured on the current write rate (pictures and sound as they
// reach the file), over the time the recording's queues can hold, and never past the time limit.
class DiskReserve {
 public:
  static constexpr unsigned long long kMarginBytes = 4ull << 20;
  // avimux keeps 16 bytes of idx1 and 8 of OpenDML index per chunk; rounded up.
  static constexpr unsigned long long kIndexBytesPerChunk = 32;
  // The app source holds up to 2 s of media and the queue before the muxer 1 s.
  static constexpr long long kInFlightNs = 3'000'000'000;
  static constexpr long long kRateWindowNs = 2'000'000'000;

  // limitNs < 0: no time limit.
  explicit DiskReserve(long long limitNs) : limitNs_(limitNs) {}

  // `bytes` reached the file `atNs` after the start of the recording.
  void written(long long atNs, unsigned long long bytes);
  // The bytes to keep free `atNs` after the start.
  unsigned long long needed(long long atNs) const;

 private:
  struct Write {
    long long atNs;
    unsigned long long bytes;
  };
  const long long limitNs_;
  unsigned long long chunks_ = 0;
  std::deque<Write> recent_;  // the writes of the last kRateWindowNs
  unsigned long long recentBytes_ = 0;
};

}  // namespace vidmora
