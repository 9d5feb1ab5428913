#pragma once
// The disk forecast in the log: how fast the recordings fill their disk and when it is full at that
// rate. Pure decisions and wording on figures the caller measures (the bytes the recordings have
// written so far, the free space, how many cameras record); measuring and logging are the caller's.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "storage/recording_retention.h"

namespace vidmora {

// The forecast's clocks, in milliseconds of a monotonic clock. The program shrinks all but
// `idleMs` with its test time scale, so that a test sees hours pass in seconds.
struct DiskForecastTimes {
  long long shortestMeasureMs = 5 * 60'000;        // a rate needs this much recording behind it
  long long windowMs = 60 * 60'000;                // and is taken over at most the last hour
  long long lineEveryMs = 60 * 60'000;             // the forecast line, at most once an hour
  long long warningEveryMs = 24 * 60 * 60'000;     // the warning of a disk full within a day, once a day
  // Nothing written for this long means nothing recorded: that time does not count toward the rate.
  // Recordings write several times a second, so it is real time whatever the time scale.
  long long idleMs = 5'000;
};

// A disk full sooner than this, with nothing that makes room, is warned of.
inline constexpr long long kWarnWithinSeconds = 24 * 60 * 60;

// What the caller measured at a segment start.
struct DiskFigures {
  int cameras = 0;                 // recordings taking pictures now
  unsigned long long freeBytes = 0;
  std::string folder;              // the recordings base as the log shows it (ShownFolder)
  RetentionSettings loop;          // loop recording's settings
};

struct ForecastLine {
  bool warning = false;
  std::string text;
  friend bool operator==(const ForecastLine&, const ForecastLine&) = default;
};

class DiskForecast {
 public:
  explicit DiskForecast(DiskForecastTimes times = {}) : times_(times) {}

  // The recordings have written `totalBytes` in all (a count that only grows) by `atMs`.
  void measured(long long atMs, unsigned long long totalBytes);
  // Bytes an hour over the window; nothing until the window spans shortestMeasureMs of recording.
  std::optional<double> bytesPerHour() const;

  // A segment started at `atMs`, when the recordings had written `totalBytes`: the line the log
  // says now, if any. Nothing before there is a rate (the program's first segments), then a line
  // at most once an hour; a warning instead, at most once a day, while the disk is full within a
  // day and loop recording keeps nothing free.
  std::optional<ForecastLine> segmentStarted(long long atMs, unsigned long long totalBytes, const DiskFigures& disk);

 private:
  struct Sample {
    long long atMs;
    unsigned long long bytes;
  };
  const DiskForecastTimes times_;
  std::deque<Sample> samples_;  // oldest first; the first is where the window starts
  std::optional<long long> lineSaidMs_;
  std::optional<long long> warningSaidMs_;
};

// The texts of the forecast, one place for its wording.
// "2.1 GB/h", "350 MB/h" (units of 1024, as keep_free reads them).
std::string RateText(double bytesPerHour);
// "in 19 days", "in 7 hours", "in 25 minutes", "within a minute".
std::string TimeLeftText(double seconds);
// "20 GB", "512 MB".
std::string SizeText(unsigned long long bytes);
// The folder as the log shows it, "~/Vidmora" when it lies in `home`.
std::string ShownFolder(const std::filesystem::path& folder, const std::filesystem::path& home);
// The line itself, for a known rate.
ForecastLine ForecastText(double bytesPerHour, const DiskFigures& disk);

}  // namespace vidmora
