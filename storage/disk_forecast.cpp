#include "storage/disk_forecast.h"

#include <cmath>

#include "storage/disk_reserve.h"
#include "storage/logged_path.h"

namespace vidmora {
namespace {

constexpr double kHourMs = 3600'000.0;
// A recording does not start with less than this free: the disk is full for it there.
constexpr unsigned long long kStopsAtFreeBytes = 2 * DiskReserve::kMarginBytes;

// "2.1", "12", "5": one decimal below 10, none above, never ".0". Digits only, whatever the locale.
std::string Number(double value) {
  if (value >= 9.95) return std::to_string((long long)std::llround(value));
  const long long tenths = std::llround(value * 10);
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

std::string Amount(double bytes) {
  if (bytes >= std::ldexp(1.0, 30)) return Number(bytes / std::ldexp(1.0, 30)) + " GB";
  if (bytes >= std::ldexp(1.0, 20)) return Number(bytes / std::ldexp(1.0, 20)) + " MB";
  return Number(bytes / std::ldexp(1.0, 10)) + " KB";
}

std::string Counted(long long n, const char* unit) {
  return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

}  // namespace

void DiskForecast::measured(long long atMs, unsigned long long totalBytes) {
  if (!samples_.empty() && totalBytes <= samples_.back().bytes) {
    // Nothing written since the last sample: a pause between two writes, or, once it lasts, no
    // recording at all. The time without recordings is not theirs: the window starts anew.
    if (atMs - samples_.back().atMs >= times_.idleMs) samples_ = {{atMs, totalBytes}};
    return;
  }
  samples_.push_back({atMs, totalBytes});
  // The window keeps its start at most windowMs back: the oldest sample still needed is the last
  // one at or before that time.
  while (samples_.size() > 2 && samples_[1].atMs <= atMs - times_.windowMs) samples_.pop_front();
}

std::optional<double> DiskForecast::bytesPerHour() const {
  if (samples_.size() < 2) return std::nullopt;
  const long long spanMs = samples_.back().atMs - samples_.front().atMs;
  if (spanMs < times_.shortestMeasureMs || spanMs <= 0) return std::nullopt;
  return double(samples_.back().bytes - samples_.front().bytes) * kHourMs / double(spanMs);
}

std::optional<ForecastLine> DiskForecast::segmentStarted(long long atMs, unsigned long long totalBytes,
                                                         const DiskFigures& disk) {
  measured(atMs, totalBytes);
  const std::optional<double> rate = bytesPerHour();
  if (!rate) return std::nullopt;
  ForecastLine line = ForecastText(*rate, disk);
  const auto due = [atMs](const std::optional<long long>& said, long long every) {
    return !said || atMs - *said >= every;
  };
  if (line.warning && !due(warningSaidMs_, times_.warningEveryMs)) line.warning = false;
  if (line.warning) {
    // The warning carries the forecast: it counts as the hour's line too.
    line.text = "the disk fills within a day: " + line.text;
    warningSaidMs_ = lineSaidMs_ = atMs;
    return line;
  }
  if (!due(lineSaidMs_, times_.lineEveryMs)) return std::nullopt;
  lineSaidMs_ = atMs;
  return line;
}

std::string RateText(double bytesPerHour) { return Amount(bytesPerHour) + "/h"; }

std::string SizeText(unsigned long long bytes) { return Amount(double(bytes)); }

std::string TimeLeftText(double seconds) {
  if (seconds < 60) return "within a minute";
  if (seconds < 2 * 3600) return "in " + Counted((long long)(seconds / 60), "minute");
  if (seconds < 48 * 3600) return "in " + Counted((long long)(seconds / 3600), "hour");
  return "in " + Counted((long long)(seconds / 86400), "day");
}

std::string ShownFolder(const std::filesystem::path& named, const std::filesystem::path& home) {
  // The recordings' base is named with its separator at the end ("/home/me/Vidmora/").
  const std::filesystem::path folder = named.has_filename() || named == named.root_path() ? named : named.parent_path();
  // A home that is the root (HOME unset, a service's user) would make every path "~/...".
  if (home.empty() || home.relative_path().empty()) return LoggedPath(folder);
  const std::filesystem::path below = folder.lexically_relative(home);
  if (!below.empty() && *below.begin() != ".." && below != ".")
    return "~/" + LoggedPath(below);
  return LoggedPath(folder);
}

ForecastLine ForecastText(double bytesPerHour, const DiskFigures& disk) {
  ForecastLine line;
  const std::string writes = (disk.cameras == 1 ? std::string("1 camera writes ")
                                                : std::to_string(disk.cameras) + " cameras write ") +
                             RateText(bytesPerHour);
  const std::string onDisk = "the disk of " + disk.folder;
  const bool filling = bytesPerHour * 3600 * 24 * 365 * 100 >= 1;  // less is no rate: a century per byte
  if (disk.loop.keepFreeBytes) {
    const unsigned long long keep = *disk.loop.keepFreeBytes;
    if (!filling || disk.freeBytes <= keep) {
      line.text = writes + "; loop recording deletes the oldest recordings to keep " + SizeText(keep) + " free on " + onDisk;
    } else {
      const double seconds = double(disk.freeBytes - keep) / bytesPerHour * 3600;
      line.text = writes + "; " + onDisk + " is down to the " + SizeText(keep) + " loop recording keeps free " +
                  TimeLeftText(seconds) + ", then the oldest recordings make room";
    }
    return line;
  }
  const std::string loop = disk.loop.keepDays
                               ? "loop recording deletes only what is older than " + Counted(*disk.loop.keepDays, "day")
                               : std::string("loop recording is off");
  if (!filling) {
    line.text = writes + "; " + onDisk + " has " + SizeText(disk.freeBytes) + " free; " + loop;
    return line;
  }
  const double usable = disk.freeBytes > kStopsAtFreeBytes ? double(disk.freeBytes - kStopsAtFreeBytes) : 0.0;
  const double seconds = usable / bytesPerHour * 3600;
  line.text = writes + "; " + onDisk + " is full " + TimeLeftText(seconds) + "; " + loop;
  line.warning = seconds < double(kWarnWithinSeconds);
  return line;
}

}  // namespace vidmora
