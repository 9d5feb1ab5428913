// Loop recording end to end: four synthetic cameras record many accelerated segments onto a small
// tmpfs of their own, which holds only a few. With keep_free set the oldest recordings make room and
// recording never stops; without it the same run ends in "disk full" and nothing is deleted.
//
// The tmpfs is mounted in a mount namespace of this test process, entered (as root of a new user
// namespace) before anything starts a thread. Where the kernel or a container refuses that, the
// tests are skipped.
#include <QDialog>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <tuple>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "capture/disk_forecast_log.h"
#include "capture/failures.h"
#include "capture/loop_recording.h"
#include "os/files/user_folders.h"
#include "storage/recording_retention.h"
#include "system/camera_slots.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/ffprobe.h"
#include "tests/support/file_checks.h"
#include "tests/support/log_capture.h"
#include "tests/support/synthetic_engine.h"
#include "tests/support/test_system.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

bool WriteProcFile(const char* path, const std::string& text) {
  std::ofstream f(path);
  f << text;
  f.flush();
  return bool(f);
}

// Root of a new user namespace with a mount namespace of its own; an empty text when entered,
// otherwise why not. A process may enter a new user namespace only while it has one thread.
std::string EnterMountNamespace() {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  if (!WriteProcFile("/proc/self/setgroups", "deny") ||
      !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
      !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
    return "cannot map this user into the new namespace";
  // Mounts made here stay here.
  ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
  return {};
}
const std::string kNamespaceRefused = EnterMountNamespace();

constexpr int kScale = 100;  // 12 s segments, rotations that follow one another reliably
constexpr unsigned long long MB = 1ull << 20;
// A segment of the four cameras is about 1.2 MB; a start is refused with less than 8 MB free.
constexpr unsigned long long kDiskBytes = 16 * MB;
constexpr int kSegmentsPerSlot = 6;

DateTime Plus(const DateTime& t, long long seconds) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  const std::time_t moved = ::timegm(&tm) + seconds;
  ::gmtime_r(&moved, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

unsigned long long FreeBytes(const fs::path& folder) {
  struct statvfs s {};
  return ::statvfs(folder.c_str(), &s) == 0 ? (unsigned long long)s.f_bavail * s.f_frsize : 0;
}

struct RunFigures {
  int segmentsStarted = 0;
  int deleted = 0;
  unsigned long long deletedBytes = 0;
  unsigned long long writtenBytes = 0;  // of the recordings finished
  std::vector<std::pair<double, unsigned long long>> freeOverTime;  // seconds, bytes free
  std::set<std::string> failuresSeen;
  std::set<std::string> filesSeen;
  std::vector<std::string> forecastWarnings, forecastLines;  // the disk forecast's
};

class LoopRecordingOnASmallDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kNamespaceRefused.empty()) GTEST_SKIP() << "no mount namespace here: " << kNamespaceRefused;
    qputenv("VIDMORA_TIME_SCALE", std::to_string(kScale).c_str());
    TestSystemOptions options;
    options.devices = synthetic.devices();
    app = std::make_unique<TestSystem>(options);
    base = fs::path(app->home()) / "Vidmora";
    fs::create_directories(base);
    // A namespace whose root may not mount (a security module's rule, say) counts as none.
    if (::mount("tmpfs", base.c_str(), "tmpfs", 0, ("size=" + std::to_string(kDiskBytes)).c_str()) != 0)
      GTEST_SKIP() << "cannot mount a tmpfs in this namespace: " << std::strerror(errno);
    mounted = true;
    qputenv("XDG_CONFIG_HOME", (app->home() + "/.config").c_str());
  }
  void TearDown() override {
    forecast.reset();
    loop.reset();
    if (mounted) ::umount2(base.c_str(), MNT_DETACH);  // before the home goes
    app.reset();
    qunsetenv("VIDMORA_TIME_SCALE");
    qunsetenv("XDG_CONFIG_HOME");
  }

  // Loop recording as the program sets it up, from the settings file `ini` (none when null).
  void startLoopRecording(const char* ini) {
    const fs::path config = ConfigFolder() / "vidmora.conf";
    if (ini) {
      fs::create_directories(config.parent_path());
      std::ofstream(config) << ini;
    }
    const RetentionSettings settings = ReadRetentionSettings(config);
    loop = std::make_unique<LoopRecording>(synthetic.engine, app->clock, base, settings);
    forecast = std::make_unique<DiskForecastLog>(synthetic.engine, base, settings);
  }

  // Four cameras in view, each recording; the clock runs `kScale` times as fast as real time, so
  // that the names step on as a real day's do, from shortly before midnight.
  RunFigures record(const std::function<bool(const RunFigures&)>& until, int timeoutMs) {
    RunFigures figures;
    LogCapture log;
    app->start();
    const DateTime start{2012, 12, 17, 23, 20, 0};
    app->clock.now = start;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      app->clock.now = Plus(start, elapsed.elapsed() * kScale / 1000);
      for (int slot = 1; slot <= 4; ++slot)
        if (const std::string failure = Device(app->sys(), slot).failureText(); !failure.empty())
          figures.failuresSeen.insert(failure);
      for (const auto& entry : fs::recursive_directory_iterator(base))
        if (entry.path().extension() == ".avi") figures.filesSeen.insert(entry.path().string());
      if (figures.freeOverTime.empty() || elapsed.elapsed() / 1000.0 - figures.freeOverTime.back().first >= 2)
        figures.freeOverTime.push_back({elapsed.elapsed() / 1000.0, FreeBytes(base)});
    });
    tick.start();
    for (int n = 1; n < 4; ++n) app->click("摄像头数");
    for (int slot = 1; slot <= 4; ++slot) {
      app->click(Slot(slot).radioButton);
      app->click("录像按钮1");
    }
    const auto count = [&] {
      figures.segmentsStarted = 0;
      figures.deleted = 0;
      figures.deletedBytes = 0;
      figures.writtenBytes = 0;
      figures.forecastWarnings.clear();
      figures.forecastLines.clear();
      static const QRegularExpression deleted("^deleted .* \\((\\d+) bytes\\)$");
      static const QRegularExpression finished("recording finished: .*, (\\d+) bytes");
      for (const LoggedMessage& m : log.messages()) {
        const QString text = QString::fromStdString(m.text);
        if (m.category == "vidmora.capture" && text.contains("recording started")) ++figures.segmentsStarted;
        if (auto match = finished.match(text); m.category == "vidmora.capture" && match.hasMatch())
          figures.writtenBytes += match.captured(1).toULongLong();
        // The line counts the cameras recording as a segment starts: on this disk some slots may
        // be waiting for room then, so it can be any number of them.
        if (m.category == "vidmora.retention" && (text.contains("cameras write") || text.contains("camera writes")))
          (m.type == QtWarningMsg ? figures.forecastWarnings : figures.forecastLines).push_back(m.text);
        if (auto match = deleted.match(text); m.category == "vidmora.retention" && match.hasMatch()) {
          ++figures.deleted;
          figures.deletedBytes += match.captured(1).toULongLong();
        }
      }
      return figures;
    };
    EXPECT_TRUE(WaitFor([&] { return until(count()); }, timeoutMs));
    app->click("停止按钮");
    EXPECT_TRUE(WaitFor([&] { return synthetic.recordingsFinished(); }, 15000));
    tick.stop();
    count();
    figures.freeOverTime.push_back({elapsed.elapsed() / 1000.0, FreeBytes(base)});
    std::printf("segments started %d, finished bytes %llu, deleted %d (%llu bytes); free over time:",
                figures.segmentsStarted, figures.writtenBytes, figures.deleted, figures.deletedBytes);
    for (const auto& [at, free] : figures.freeOverTime) std::printf(" %.0fs:%.1fMB", at, double(free) / MB);
    std::printf("\n");
    return figures;
  }

  // Every slot says the disk is full.
  bool allSlotsStoppedByAFullDisk() {
    for (int slot = 1; slot <= 4; ++slot)
      if (Device(app->sys(), slot).failureText() != kFailureDiskFull) return false;
    return true;
  }

  std::vector<fs::path> recordingsLeft() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(base))
      if (entry.path().extension() == ".avi") files.push_back(entry.path());
    return files;
  }

  DialogAnswers answers{[](QDialog& dialog) { dialog.accept(); }};
  SyntheticEngine synthetic{4};  // outlives the program
  std::unique_ptr<TestSystem> app;
  std::unique_ptr<LoopRecording> loop;
  std::unique_ptr<DiskForecastLog> forecast;
  fs::path base;
  bool mounted = false;
};

TEST_F(LoopRecordingOnASmallDisk, WithKeepFreeTheOldestRecordingsMakeRoomAndRecordingNeverStops) {
  startLoopRecording("[recordings]\nkeep_free=10MB\n");
  const RunFigures run = record([](const RunFigures& f) { return f.segmentsStarted >= 4 * kSegmentsPerSlot; },
                                4 * 12000 * kSegmentsPerSlot);
  EXPECT_GE(run.segmentsStarted, 4 * kSegmentsPerSlot);
  EXPECT_TRUE(run.failuresSeen.empty()) << *run.failuresSeen.begin();
  EXPECT_GT(run.writtenBytes, 3 * kDiskBytes / 2) << "the run wrote more than the disk holds";
  EXPECT_GT(run.deleted, 0);
  // What is left is the newest recordings, each complete and playable.
  const std::vector<fs::path> left = recordingsLeft();
  EXPECT_LT(left.size(), run.filesSeen.size());
  for (const fs::path& file : left) EXPECT_GT(DecodedFrames(file), 0) << file << " is not playable";
  // Oldest first: every recording deleted started no later than every one left.
  const auto started = [](const fs::path& file) {
    const auto name = ParseRecordingName(file.parent_path().filename().string(), file.filename().string());
    EXPECT_TRUE(name) << file;
    return name ? std::tuple(name->started.year, name->started.month, name->started.day, name->started.hour,
                             name->started.minute, name->started.second)
                : std::tuple(0, 0, 0, 0, 0, 0);
  };
  for (const std::string& seen : run.filesSeen)
    if (std::find(left.begin(), left.end(), fs::path(seen)) == left.end())
      for (const fs::path& kept : left) EXPECT_LE(started(seen), started(kept)) << seen << " went before " << kept;
  EXPECT_FALSE(fs::exists(base / "2012年12月17日")) << "the day folder that the oldest ones emptied is gone";
}

// A keep_free smaller than a recording needs to start: the disk guard stops the recordings on a
// nearly full disk, and the refused starts themselves make the cleaner make room, so recording
// goes on instead of stopping for good while the cleaner finds keep_free met.
TEST_F(LoopRecordingOnASmallDisk, AKeepFreeTooSmallToStartARecordingStillKeepsRecordingGoing) {
  startLoopRecording("[recordings]\nkeep_free=1MB\n");
  const RunFigures run = record([](const RunFigures& f) { return f.segmentsStarted >= 4 * kSegmentsPerSlot; },
                                4 * 12000 * kSegmentsPerSlot);
  EXPECT_GE(run.segmentsStarted, 4 * kSegmentsPerSlot);
  EXPECT_GT(run.writtenBytes, 3 * kDiskBytes / 2) << "the run wrote more than the disk holds";
  EXPECT_GT(run.deleted, 0);
  for (const fs::path& file : recordingsLeft()) EXPECT_GT(DecodedFrames(file), 0) << file << " is not playable";
}

TEST_F(LoopRecordingOnASmallDisk, WithoutSettingsTheSameRunStopsWithDiskFullAndDeletesNothing) {
  startLoopRecording(nullptr);
  const RunFigures run = record([&](const RunFigures&) { return allSlotsStoppedByAFullDisk(); },
                                4 * 12000 * kSegmentsPerSlot);
  EXPECT_EQ(run.deleted, 0);
  EXPECT_EQ(run.failuresSeen, std::set<std::string>{kFailureDiskFull});
  std::set<std::string> left;
  for (const fs::path& file : recordingsLeft()) left.insert(file.string());
  EXPECT_EQ(left, run.filesSeen) << "every recording made is still there";
}

// Four cameras fill this disk in a minute or two: without loop recording the forecast that a
// segment start says is a warning that the disk is full within a day, said once.
TEST_F(LoopRecordingOnASmallDisk, WithoutLoopRecordingTheForecastWarnsThatTheDiskIsFullWithinADay) {
  startLoopRecording(nullptr);
  const RunFigures run = record([](const RunFigures& f) { return !f.forecastWarnings.empty(); }, 30000);
  ASSERT_EQ(run.forecastWarnings.size(), 1u);
  static const QRegularExpression warning(
      "^the disk fills within a day: ([2-4] cameras write|1 camera writes) [0-9.]+ [KMG]B/h; the disk of ~/Vidmora is full "
      "(in [0-9]+ minutes?|within a minute); loop recording is off$");
  EXPECT_TRUE(warning.match(QString::fromStdString(run.forecastWarnings[0])).hasMatch()) << run.forecastWarnings[0];
  EXPECT_TRUE(run.forecastLines.empty()) << "the warning is the hour's line: " << run.forecastLines[0];
}

// With keep_free the disk never fills: the same run's forecast says when loop recording starts
// to make room, and warns of nothing.
TEST_F(LoopRecordingOnASmallDisk, WithKeepFreeTheForecastSaysWhenLoopRecordingMakesRoomAndDoesNotWarn) {
  startLoopRecording("[recordings]\nkeep_free=10MB\n");
  const RunFigures run = record([](const RunFigures& f) { return !f.forecastLines.empty(); }, 30000);
  EXPECT_TRUE(run.forecastWarnings.empty()) << run.forecastWarnings[0];
  ASSERT_EQ(run.forecastLines.size(), 1u);
  static const QRegularExpression line(
      "^([2-4] cameras write|1 camera writes) [0-9.]+ [KMG]B/h; (the disk of ~/Vidmora is down to the 10 MB loop recording keeps free "
      "(in [0-9]+ minutes?|within a minute), then the oldest recordings make room|loop recording deletes the oldest "
      "recordings to keep 10 MB free on the disk of ~/Vidmora)$");
  EXPECT_TRUE(line.match(QString::fromStdString(run.forecastLines[0])).hasMatch()) << run.forecastLines[0];
}

// Deleting cannot make room when the disk is full of the user's own files: the disk guard still
// stops every recording before the disk is full, each slot says so, and the user's file stays.
TEST_F(LoopRecordingOnASmallDisk, WhenDeletingCannotMakeRoomTheDiskGuardStillStopsAndTheSlotSaysSo) {
  const fs::path users = base / "2012年12月17日" / "holiday.mp4";
  fs::create_directories(users.parent_path());
  std::ofstream(users, std::ios::binary) << std::string(5 * MB, 'x');
  startLoopRecording("[recordings]\nkeep_free=10MB\n");
  const RunFigures run = record([&](const RunFigures&) { return allSlotsStoppedByAFullDisk(); },
                                4 * 12000 * kSegmentsPerSlot);
  EXPECT_EQ(run.failuresSeen, std::set<std::string>{kFailureDiskFull});
  EXPECT_EQ(fs::file_size(users), 5 * MB);
}

}  // namespace
}  // namespace vidmora::test
