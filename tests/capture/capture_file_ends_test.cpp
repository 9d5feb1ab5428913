// Where a recording's file ends: the frames the log says it holds, and a file that has grown as far
// as the AVI index reaches, which ends and hands over to the next file without a gap.
#include <QRegularExpression>

#include <chrono>
#include <map>

#include "tests/support/capture_fixture.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

using FileEndsTest = CaptureTest;

// The frame count of each "recording finished" line, by file.
std::map<fs::path, long long> FramesLogged(const LogCapture& log) {
  static const QRegularExpression line("recording finished: (.*), \\d+\\.\\d s, (\\d+) frames, ");
  std::map<fs::path, long long> frames;
  for (const std::string& text : log.texts("vidmora.capture", QtInfoMsg)) {
    const auto m = line.match(QString::fromStdString(text));
    if (m.hasMatch()) frames[m.captured(1).toStdString()] = m.captured(2).toLongLong();
  }
  return frames;
}

TEST_F(FileEndsTest, TheFinishedLineCountsTheFramesTheFileHolds) {
  struct Ending {
    const char* name;
    int limitSeconds;
    int framesFirst;  // before it is ended; 0: at once
    enum { Abort, TimeLimit, DestroyTheDevice } how;
  };
  const Ending endings[] = {
      {"(1)aborted.avi", 1200, 12, Ending::Abort},
      {"(1)at-once.avi", 1200, 0, Ending::Abort},
      {"(1)limit.avi", 1, 0, Ending::TimeLimit},
      {"(1)device-gone.avi", 1200, 12, Ending::DestroyTheDevice},
  };
  LogCapture log;
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    CameraDevice& d = previewing();
    ASSERT_TRUE(Record(d, e.name, e.limitSeconds));
    if (e.framesFirst) ASSERT_TRUE(recorded(e.name, e.framesFirst));
    switch (e.how) {
      case Ending::Abort: d.AbortCapture(); break;
      case Ending::TimeLimit: ASSERT_TRUE(WaitFor([&] { return !capturing(e.name); }, 5000)); break;
      case Ending::DestroyTheDevice: destroy(d); break;
    }
    ASSERT_TRUE(WaitFor([&] { return finished(); }));
    ASSERT_TRUE(WaitFor([&] { return FramesLogged(log).count(recording(e.name)) == 1; }));
    const Probe p = ProbeFile(recording(e.name));
    ASSERT_TRUE(p.readable);
    EXPECT_EQ(FramesLogged(log)[recording(e.name)], p.videoFrames);
    EXPECT_EQ(p.videoPackets, p.videoFrames);
  }
}

TEST_F(FileEndsTest, AFullFileEndsCompleteAndTheRecordingGoesOnInTheNextWithoutAGap) {
  // MPEG-4 at 1200 kbit/s: a new file about every half second.
  qputenv("VIDMORA_TEST_AVI_LIMIT_BYTES", "80000");
  LogCapture log;
  CameraDevice& d = previewing();
  ASSERT_TRUE(Record(d, "(1)full.avi"));
  const auto started = std::chrono::steady_clock::now();  // the file starts before Record returns
  ASSERT_TRUE(WaitFor([&] { return std::chrono::steady_clock::now() - started > std::chrono::seconds(4); }, 10000));
  ASSERT_TRUE(d.capturing()) << "the recording goes on across its files";
  d.AbortCapture();
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  qunsetenv("VIDMORA_TEST_AVI_LIMIT_BYTES");

  long long frames = 0;
  int files = 0;
  unsigned long long bytes = 0;
  const std::map<fs::path, long long> logged = FramesLogged(log);
  for (const auto& entry : fs::directory_iterator(recording("").parent_path())) {
    if (entry.path().extension() != ".avi") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    const Probe p = ProbeFile(entry.path());
    EXPECT_TRUE(p.readable);
    EXPECT_GT(p.videoFrames, 0);
    EXPECT_EQ(p.videoPackets, p.videoFrames);
    EXPECT_EQ(logged.count(entry.path()) ? logged.at(entry.path()) : -1, p.videoFrames);
    frames += p.videoFrames;
    bytes += fs::file_size(entry.path());
  }
  EXPECT_GE(files, 4);
  const double seconds = std::chrono::duration<double>(ended - started).count();
  // Each ended once it held the limit: what came after is what was on its way to the file, less
  // than a second's worth (the recording's queue holds one), and the index.
  for (const auto& entry : fs::directory_iterator(recording("").parent_path()))
    EXPECT_LT(double(fs::file_size(entry.path())), 80000 + bytes / seconds) << entry.path().filename();
  // Each file starts where the one before ended: together they hold a frame for every 66 ms.
  EXPECT_NEAR(double(frames), seconds / 0.066, 2.0) << files << " files";
}

}  // namespace
}  // namespace vidmora::test
