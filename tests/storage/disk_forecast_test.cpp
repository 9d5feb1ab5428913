// The disk forecast: the rate from what the recordings wrote, when the log says it, and its words.
#include "storage/disk_forecast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vidmora {
namespace {

constexpr double GB = 1ull << 30, MB = 1ull << 20;
constexpr long long kMinute = 60'000, kHour = 60 * kMinute, kDay = 24 * kHour;
// Below this a recording does not start: the disk counts as full there.
constexpr unsigned long long kStops = 8ull << 20;

// Free space that lasts `hours` at `perHour`.
unsigned long long FreeFor(double hours, double perHour) { return (unsigned long long)(hours * perHour) + kStops; }

DiskFigures Disk(int cameras, unsigned long long freeBytes, RetentionSettings loop = {}) {
  return {cameras, freeBytes, "~/Vidmora", loop};
}

TEST(DiskForecastText, SaysTheRateAndWhenTheDiskIsFullAndWarnsOnlyWithinADayWithNothingMakingRoom) {
  struct Case {
    double perHour;
    DiskFigures disk;
    const char* text;
    bool warning;
  } cases[] = {
      {2.1 * GB, Disk(4, FreeFor(19.5 * 24, 2.1 * GB)),
       "4 cameras write 2.1 GB/h; the disk of ~/Vidmora is full in 19 days; loop recording is off", false},
      {350 * MB, Disk(1, FreeFor(7.9, 350 * MB)),
       "1 camera writes 350 MB/h; the disk of ~/Vidmora is full in 7 hours; loop recording is off", true},
      {12.4 * GB, Disk(3, FreeFor(47.9, 12.4 * GB)),
       "3 cameras write 12 GB/h; the disk of ~/Vidmora is full in 47 hours; loop recording is off", false},
      {1 * GB, Disk(2, FreeFor(24.01, 1 * GB)),
       "2 cameras write 1 GB/h; the disk of ~/Vidmora is full in 24 hours; loop recording is off", false},
      {1 * GB, Disk(2, FreeFor(23.99, 1 * GB)),
       "2 cameras write 1 GB/h; the disk of ~/Vidmora is full in 23 hours; loop recording is off", true},
      {1 * GB, Disk(2, FreeFor(1.99, 1 * GB)),
       "2 cameras write 1 GB/h; the disk of ~/Vidmora is full in 119 minutes; loop recording is off", true},
      {60 * MB, Disk(1, FreeFor(1.5 / 60, 60 * MB)),
       "1 camera writes 60 MB/h; the disk of ~/Vidmora is full in 1 minute; loop recording is off", true},
      // At or below the room a recording needs to start, the disk is full for the recordings now.
      {60 * MB, Disk(1, kStops - 1),
       "1 camera writes 60 MB/h; the disk of ~/Vidmora is full within a minute; loop recording is off", true},
      // Deleting by age alone does not keep the disk from filling.
      {1 * GB, Disk(2, FreeFor(5, 1 * GB), {std::nullopt, 30}),
       "2 cameras write 1 GB/h; the disk of ~/Vidmora is full in 5 hours; loop recording deletes only what is older than 30 days",
       true},
      // keep_free makes room: the forecast says when it starts, and never warns.
      {2.1 * GB, Disk(4, (unsigned long long)(20 * GB + 2.1 * GB * 5.5), {(unsigned long long)(20 * GB), std::nullopt}),
       "4 cameras write 2.1 GB/h; the disk of ~/Vidmora is down to the 20 GB loop recording keeps free in 5 hours, "
       "then the oldest recordings make room",
       false},
      {2.1 * GB, Disk(4, (unsigned long long)(19 * GB), {(unsigned long long)(20 * GB), 30}),
       "4 cameras write 2.1 GB/h; loop recording deletes the oldest recordings to keep 20 GB free on the disk of ~/Vidmora",
       false},
      // Nothing written: no day to name.
      {0, Disk(1, (unsigned long long)(512 * MB)),
       "1 camera writes 0 KB/h; the disk of ~/Vidmora has 512 MB free; loop recording is off", false},
  };
  for (const Case& c : cases) {
    const ForecastLine line = ForecastText(c.perHour, c.disk);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.warning, c.warning) << c.text;
  }
}

TEST(DiskForecastText, ShowsTheHomeAsATilde) {
  EXPECT_EQ(ShownFolder("/home/me/Vidmora", "/home/me"), "~/Vidmora");
  EXPECT_EQ(ShownFolder("/home/me/Vidmora", "/home/me/"), "~/Vidmora");
  EXPECT_EQ(ShownFolder("/home/me/Vidmora/", "/home/me"), "~/Vidmora") << "as the recordings' base is named";
  EXPECT_EQ(ShownFolder("/home/meg/Vidmora", "/home/me"), "/home/meg/Vidmora");
  EXPECT_EQ(ShownFolder("/mnt/big/Vidmora", "/home/me"), "/mnt/big/Vidmora");
  EXPECT_EQ(ShownFolder("/home/me", "/home/me"), "/home/me");
  EXPECT_EQ(ShownFolder("/home/me/Vidmora", "/"), "/home/me/Vidmora");
  EXPECT_EQ(ShownFolder("/home/me/Vidmora", ""), "/home/me/Vidmora");
#ifndef _WIN32  // there a narrow name is in the ANSI code page
  EXPECT_EQ(ShownFolder("/home/me/\xff", "/home/me"), "~/\\xff");
#endif
}

// A recording run as the forecast sees it: samples of the bytes written so far, a segment start
// now and then, and what the log says at each start.
class RecordingRun {
 public:
  explicit RecordingRun(DiskFigures disk) : disk_(std::move(disk)) {}
  // Writes at `perHour` for `ms`, sampled once a minute as the program does.
  void record(long long ms, double perHour) {
    for (long long end = now_ + ms; now_ < end;) {
      const long long step = std::min(kMinute, end - now_);
      now_ += step;
      bytes_ += (unsigned long long)(perHour * double(step) / kHour);
      forecast.measured(now_, bytes_);
    }
  }
  void pause(long long ms) {
    for (long long end = now_ + ms; now_ < end;) forecast.measured(now_ += std::min(kMinute, end - now_), bytes_);
  }
  // What a segment start makes the log say: "" for nothing, "!" before a warning.
  std::string start() {
    const auto line = forecast.segmentStarted(now_, bytes_, disk_);
    return !line ? "" : (line->warning ? "!" : "") + line->text;
  }
  DiskFigures disk_;
  DiskForecast forecast;
  long long now_ = 0;
  unsigned long long bytes_ = 0;
};

TEST(DiskForecastTiming, NothingBeforeARateThenALineAtASegmentStartAtMostOnceAnHour) {
  RecordingRun run(Disk(4, (unsigned long long)(1000 * GB)));
  EXPECT_EQ(run.start(), "") << "the first segment: nothing measured yet";
  run.record(4 * kMinute, 2 * GB);
  EXPECT_EQ(run.start(), "") << "four minutes are too few for a rate";
  run.record(16 * kMinute, 2 * GB);
  EXPECT_EQ(run.start(), "4 cameras write 2 GB/h; the disk of ~/Vidmora is full in 20 days; loop recording is off");
  run.record(20 * kMinute, 2 * GB);
  EXPECT_EQ(run.start(), "");
  run.record(20 * kMinute, 2 * GB);
  EXPECT_EQ(run.start(), "") << "an hour has not passed yet";
  run.record(19 * kMinute, 2 * GB);
  EXPECT_EQ(run.start(), "");
  run.record(kMinute, 2 * GB);
  EXPECT_NE(run.start(), "") << "an hour after the last line";
  // Several slots start their segments in the same moment: one line, and the rate is kept.
  run.record(kHour, 2 * GB);
  EXPECT_NE(run.start(), "");
  EXPECT_EQ(run.start(), "");
  ASSERT_TRUE(run.forecast.bytesPerHour());
  EXPECT_NEAR(*run.forecast.bytesPerHour(), 2 * GB, 0.01 * GB);
}

TEST(DiskForecastTiming, TheRateIsWhatTheLastHourWroteAndTimeWithoutRecordingsDoesNotCount) {
  RecordingRun run(Disk(2, (unsigned long long)(1000 * GB)));
  run.record(3 * kHour, 1 * GB);
  ASSERT_TRUE(run.forecast.bytesPerHour());
  EXPECT_NEAR(*run.forecast.bytesPerHour(), 1 * GB, 0.01 * GB);
  // Two more cameras join: after an hour the rate is theirs alone.
  run.record(30 * kMinute, 2 * GB);
  EXPECT_NEAR(*run.forecast.bytesPerHour(), 1.5 * GB, 0.02 * GB);
  run.record(kHour, 2 * GB);
  EXPECT_NEAR(*run.forecast.bytesPerHour(), 2 * GB, 0.02 * GB);
  // Stopped overnight, started again: the night does not thin the rate out, and the first
  // minutes after it are too few for one.
  run.pause(10 * kHour);
  EXPECT_FALSE(run.forecast.bytesPerHour());
  run.record(2 * kMinute, 2 * GB);
  EXPECT_FALSE(run.forecast.bytesPerHour());
  run.record(10 * kMinute, 2 * GB);
  ASSERT_TRUE(run.forecast.bytesPerHour());
  EXPECT_NEAR(*run.forecast.bytesPerHour(), 2 * GB, 0.02 * GB);
  // A pause shorter than the idle time (two starts in the same moment) keeps the window.
  run.forecast.measured(run.now_ + 100, run.bytes_);
  EXPECT_TRUE(run.forecast.bytesPerHour());
}

TEST(DiskForecastTiming, ADiskFullWithinADayIsAWarningOnceADayAndTheHourlyLineBetween) {
  // 4 GB/h onto 150 GB: full in about a day and a half; the warning comes once less than a day is
  // left. Twelve hours later the user frees 60 GB: still less than a day left a day after the
  // first warning, which is said again then.
  RecordingRun run(Disk(4, (unsigned long long)(150 * GB)));
  run.start();
  std::vector<std::string> said;
  int firstWarning = -1;
  for (int segment = 1; segment <= 4 * 24 * 3 && run.disk_.freeBytes > 5 * GB; ++segment) {
    run.record(20 * kMinute, 4 * GB);
    run.disk_.freeBytes -= (unsigned long long)(4 * GB / 3);
    if (segment == firstWarning + 12 * 3) run.disk_.freeBytes += (unsigned long long)(60 * GB);
    const std::string line = run.start();
    if (line.empty()) continue;
    said.push_back(line);
    if (line[0] == '!' && firstWarning < 0) firstWarning = segment;
  }
  std::vector<std::string> warnings, lines;
  for (const std::string& s : said) (s[0] == '!' ? warnings : lines).push_back(s);
  ASSERT_EQ(warnings.size(), 2u) << "at less than a day left, and again a day later";
  EXPECT_EQ(warnings[0],
            "!the disk fills within a day: 4 cameras write 4 GB/h; the disk of ~/Vidmora is full in 23 hours; "
            "loop recording is off");
  EXPECT_EQ(warnings[1].substr(0, 29), "!the disk fills within a day:");
  // One line an hour from the first on until the disk is nearly full, warnings among them: at
  // 20-minute segments the first and every third start after it.
  const int segments = int(run.now_ / (20 * kMinute));
  EXPECT_EQ(int(said.size()), (segments + 2) / 3) << "segments " << segments;
  EXPECT_EQ(lines.back().substr(0, 58), "4 cameras write 4 GB/h; the disk of ~/Vidmora is full in 1");
}

}  // namespace
}  // namespace vidmora
