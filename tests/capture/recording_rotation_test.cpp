// Recording end to end: the real window, a synthetic camera, real AVI files in a temporary home.
// VIDMORA_TIME_SCALE=K divides the 1200 s capture limit and the 1201 s segment timer alike, and with
// them the one second by which the limit ends a segment before the tick starts the next one.
#include <QDialog>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "system/camera_slots.h"
#include "capture/feeds/view.h"
#include "windowing/qt_widgets.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/ffprobe.h"
#include "tests/support/file_checks.h"
#include "tests/support/recording_progress.h"
#include "tests/support/synthetic_engine.h"
#include "tests/support/test_system.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;
using test::DecodedFrames;
using test::ReadFile;
using test::TestSystem;
using test::WaitFor;



std::vector<std::string> FilesUnder(const fs::path& folder) {
  std::vector<std::string> names;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// At 400 a segment lasts 3 s and its tick comes 2.5 ms after the limit: on a busy machine the next
// start may find the last segment still running and be refused. Rotations that must follow one
// another run at 100: 12 s segments, 10 ms from limit to tick, and the camera's pictures end a
// segment at its last frame slot (11.946 s), some 30 ms before the tick. At 400 run only tests
// that never start a segment while another one runs.
constexpr int kQuickScale = 400, kRotationScale = 100;

// Frame slots of 66 ms that fit into the 1200 s limit, scaled: the frames of a segment the limit ended.
long FramesOfAFullSegment(int scale) { return (1200000 / scale + 65) / 66; }

TestSystem* StartOnSyntheticCamera(SyntheticEngine& synthetic, int scale) {
  qputenv("VIDMORA_TIME_SCALE", std::to_string(scale).c_str());
  test::TestSystemOptions options;
  options.devices = synthetic.devices();
  return new TestSystem(options);
}

// Counts the ticks of a running timer: each one starts its period again.
class TickCounter {
 public:
  explicit TickCounter(QWidget* timer) : timer_(dynamic_cast<QtTimer*>(timer)) {}
  int ticks() {
    const int remaining = timer_->remainingTime();
    if (remaining > last_) ++ticks_;
    last_ = remaining;
    return ticks_;
  }

 private:
  QtTimer* timer_;
  int last_ = timer_->remainingTime();
  int ticks_ = 0;
};

class RecordingRotationTest : public ::testing::Test {
 protected:
  virtual int scale() const { return kQuickScale; }
  void SetUp() override {
    app.reset(StartOnSyntheticCamera(synthetic, scale()));
    app->start();
  }
  void TearDown() override {
    app.reset();
    qunsetenv("VIDMORA_TIME_SCALE");
  }
  fs::path home() const { return fs::path(app->home()); }
  fs::path segment(const std::string& day, const std::string& moment) const {
    return home() / "Vidmora" / day / ("(1)" + moment + ".avi");
  }

  DialogAnswers answers{[](QDialog& dialog) { dialog.accept(); }};
  SyntheticEngine synthetic{1};  // outlives the program
  std::unique_ptr<TestSystem> app;
};

class RecordingRotationInStepTest : public RecordingRotationTest {
 protected:
  int scale() const override { return kRotationScale; }
};

TEST_F(RecordingRotationInStepTest, EachTickStartsANewFileNamedByItsOwnStartEvenAcrossMidnight) {
  const std::vector<std::pair<DateTime, fs::path>> segments = {
      {{2012, 12, 17, 23, 19, 58}, segment("2012年12月17日", "2012年12月17日23时19分58秒")},
      {{2012, 12, 17, 23, 39, 59}, segment("2012年12月17日", "2012年12月17日23时39分59秒")},
      {{2012, 12, 18, 0, 0, 0}, segment("2012年12月18日", "2012年12月18日")},
  };
  app->clock.now = segments[0].first;
  app->click("录像按钮");
  TickCounter timer(app->widget(Window::Main, "时钟1"));
  // Each segment is named by the clock when it starts; the clock moves on once its file is there.
  // Segment k comes with tick k: a tick that found the last segment still running would show as a
  // file one tick late.
  for (std::size_t k = 0; k < segments.size(); ++k) {
    ASSERT_TRUE(WaitFor([&] { return timer.ticks() > int(k) || fs::exists(segments[k].second); }, 30000));
    ASSERT_TRUE(fs::exists(segments[k].second)) << segments[k].second << " was skipped";
    EXPECT_EQ(timer.ticks(), int(k));
    if (k + 1 < segments.size()) app->clock.now = segments[k + 1].first;
  }
  ASSERT_TRUE(WaitForRecordedFrames(synthetic.engine, segments[2].second, 15));  // the last segment records a while before Stop ends it
  app->click("停止按钮");
  ASSERT_TRUE(WaitFor([&] { return synthetic.recordingsFinished(); }, 10000));

  // The limit ended the first two, each after exactly its frames; Stop ended the last one.
  EXPECT_NEAR(DecodedFrames(segments[0].second), FramesOfAFullSegment(kRotationScale), 1);
  EXPECT_NEAR(DecodedFrames(segments[1].second), FramesOfAFullSegment(kRotationScale), 1);
  EXPECT_GE(DecodedFrames(segments[2].second), 15) << segments[2].second << " is not a playable AVI";
  EXPECT_EQ(Device(app->sys(), 1).failureText(), "") << "no start was refused";
  EXPECT_EQ(FilesUnder(home() / "Vidmora").size(), 3u) << "one file per segment, no more";
  EXPECT_EQ(app->sys().ui.period(Window::Main, "时钟1"), 0);
}

// A machine too busy to handle a tick on time: the GUI thread is held 500 ms past the tick, 50 times
// the 10 ms by which, at 100, a tick follows the limit. The segment it starts begins half a second
// late, and the next tick must still find that segment ended, not running and refuse to start.
TEST_F(RecordingRotationInStepTest, ATickHandledLateSkipsNoSegment) {
  const std::vector<std::pair<DateTime, fs::path>> segments = {
      {{2012, 12, 17, 19, 0, 1}, segment("2012年12月17日", "2012年12月17日19时0分1秒")},
      {{2012, 12, 17, 19, 20, 2}, segment("2012年12月17日", "2012年12月17日19时20分2秒")},
      {{2012, 12, 17, 19, 40, 3}, segment("2012年12月17日", "2012年12月17日19时40分3秒")},
  };
  app->clock.now = segments[0].first;
  app->click("录像按钮");
  auto* timer = dynamic_cast<QtTimer*>(app->widget(Window::Main, "时钟1"));
  TickCounter ticks(timer);
  ASSERT_TRUE(WaitFor([&] { return timer->remainingTime() < 30 || ticks.ticks() > 0; }, 30000));
  ASSERT_EQ(ticks.ticks(), 0) << "the test looked too late to hold the first tick back";
  app->clock.now = segments[1].first;
  std::this_thread::sleep_for(std::chrono::milliseconds(timer->remainingTime() + 500));

  for (std::size_t k = 1; k < segments.size(); ++k) {
    ASSERT_TRUE(WaitFor([&] { return ticks.ticks() > int(k) || fs::exists(segments[k].second); }, 30000));
    ASSERT_TRUE(fs::exists(segments[k].second)) << segments[k].second << " was skipped";
    if (k + 1 < segments.size()) app->clock.now = segments[k + 1].first;
  }
  ASSERT_TRUE(WaitForRecordedFrames(synthetic.engine, segments[2].second, 15));
  app->click("停止按钮");
  ASSERT_TRUE(WaitFor([&] { return synthetic.recordingsFinished(); }, 10000));

  for (std::size_t k = 0; k < 2; ++k)
    EXPECT_NEAR(DecodedFrames(segments[k].second), FramesOfAFullSegment(kRotationScale), 1) << segments[k].second;
  EXPECT_EQ(Device(app->sys(), 1).failureText(), "") << "no start was refused";
  EXPECT_EQ(FilesUnder(home() / "Vidmora").size(), 3u);
}

// A file that cannot grow any further, as on a full disk: the process may write no file beyond
// 512 KB (a second or two of recording) until the limit is lifted.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
    rlimit small = before_;
    small.rlim_cur = 512 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() { lift(); }
  void lift() { ::setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_{};
};

// At 100 a retry comes every 50 ms and the rotation 12 s after the start: a recording that a
// failure ended must record again long before its rotation would have started it.
TEST_F(RecordingRotationInStepTest, ARecordingThatAFailureEndedResumesWithinARetryOnceTheCauseIsGone) {
  VideoDevice& camera = Device(app->sys(), 1);
  const fs::path first = segment("2012年12月17日", "2012年12月17日19时38分41秒");
  FileSizeLimit limit;
  app->click("录像按钮");
  ASSERT_TRUE(WaitFor([&] { return !camera.capturing() && fs::exists(first); }, 8000)) << "the file stopped growing";
  EXPECT_FALSE(camera.failureText().empty());
  app->clock.now.minute += 1;
  limit.lift();
  const fs::path resumed = segment("2012年12月17日", "2012年12月17日19时39分41秒");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(resumed); }, 6000)) << "resumed at the rotation, not at a retry";
  ASSERT_TRUE(WaitForRecordedFrames(synthetic.engine, resumed, 10));
  EXPECT_EQ(app->sys().ui.period(Window::Main, "时钟1"), 1201000) << "the rotation runs from the resumed start";
  app->click("停止按钮");
  ASSERT_TRUE(WaitFor([&] { return synthetic.recordingsFinished(); }, 10000));

  EXPECT_GE(DecodedFrames(first), 5) << "the file the failure ended plays";
  EXPECT_GE(DecodedFrames(resumed), 10);
}

// At 100 a retry comes every 50 ms and a rotation every 12 s, long after the 10 s the resumed file
// is waited for.
TEST_F(RecordingRotationInStepTest, APlainFileInTheWayLosesNothingAndRecordingResumesWithinARetryOnceItIsGone) {
  std::ofstream(home() / "Vidmora") << "the user's file";
  app->click("录像按钮");
  VideoDevice& camera = Device(app->sys(), 1);
  CameraView* picture = app->widget(Window::Main, "视频设备1")->findChild<CameraView*>();
  // Retries pass without a folder: nothing is written and the slot tells why, on the picture too.
  TickCounter retries(app->widget(Window::Main, "时钟1"));
  ASSERT_TRUE(WaitFor([&] { return retries.ticks() >= 3; }, 10000));
  EXPECT_FALSE(camera.failureText().empty());
  EXPECT_FALSE(picture->failureShown().empty()) << "the picture tells the user";
  EXPECT_TRUE(fs::is_regular_file(home() / "Vidmora"));
  EXPECT_EQ(app->sys().ui.period(Window::Main, "时钟1"), 5000) << "a slot that cannot start retries";
  EXPECT_EQ(app->sys().ui.caption(Window::Main, ""), "正在录像");

  fs::remove(home() / "Vidmora");
  app->clock.now.minute += 1;
  const fs::path resumed = segment("2012年12月17日", "2012年12月17日19时39分41秒");
  bool textWentEarly = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        if (!camera.capturing() && picture->failureShown().empty()) textWentEarly = true;
        return camera.capturing();
      },
      10000))
      << "resumed at a retry, not at a rotation";
  EXPECT_FALSE(textWentEarly) << "the failure text stays until the slot records again";
  EXPECT_TRUE(picture->failureShown().empty()) << "recording again takes the failure text away";
  ASSERT_TRUE(WaitFor([&] { return fs::exists(resumed); }, 10000)) << resumed;
  EXPECT_EQ(app->sys().ui.period(Window::Main, "时钟1"), 1201000) << "the rotation is re-armed";

  // From the resumed start on, the slot rotates: its next segment comes with the next tick.
  TickCounter rotation(app->widget(Window::Main, "时钟1"));
  ASSERT_TRUE(WaitForRecordedFrames(synthetic.engine, resumed, 15));
  app->clock.now.minute += 20;
  const fs::path next = segment("2012年12月17日", "2012年12月17日19时59分41秒");
  ASSERT_TRUE(WaitFor([&] { return rotation.ticks() > 1 || fs::exists(next); }, 30000));
  ASSERT_TRUE(fs::exists(next)) << next << " was skipped";
  EXPECT_EQ(rotation.ticks(), 1);
  ASSERT_TRUE(WaitForRecordedFrames(synthetic.engine, next, 15));
  app->click("停止按钮");
  ASSERT_TRUE(WaitFor([&] { return synthetic.recordingsFinished(); }, 10000));

  EXPECT_NEAR(DecodedFrames(resumed), FramesOfAFullSegment(kRotationScale), 1) << "a full segment from the retry on";
  EXPECT_GE(DecodedFrames(next), 15) << next;
  EXPECT_EQ(FilesUnder(home() / "Vidmora"),
            (std::vector<std::string>{"2012年12月17日/(1)2012年12月17日19时39分41秒.avi",
                                      "2012年12月17日/(1)2012年12月17日19时59分41秒.avi"}));
}

}  // namespace
}  // namespace vidmora::test
