// The disk forecast in the log of a real recording: a synthetic camera, the real window, the real
// recordings folder in a temporary home, the clocks shrunk by VIDMORA_TIME_SCALE.
#include <QDialog>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "capture/disk_forecast_log.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/log_capture.h"
#include "tests/support/synthetic_engine.h"
#include "tests/support/test_system.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

// 12 s segments; the forecast's hour is 36 s, its shortest measurement 3 s.
constexpr int kScale = 100;

class DiskForecastLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("VIDMORA_TIME_SCALE", std::to_string(kScale).c_str());
    TestSystemOptions options;
    options.devices = synthetic.devices();
    app = std::make_unique<TestSystem>(options);
    app->start();
  }
  void TearDown() override {
    app.reset();
    qunsetenv("VIDMORA_TIME_SCALE");
  }

  DialogAnswers answers{[](QDialog& dialog) { dialog.accept(); }};
  SyntheticEngine synthetic{1};  // outlives the program
  std::unique_ptr<TestSystem> app;
};

// The first segment has nothing measured behind it and says nothing; the next one, twelve seconds
// of recording later, says the rate and the days left just as it starts, once.
TEST_F(DiskForecastLogTest, TheSecondSegmentStartSaysHowFastTheRecordingFillsTheDisk) {
  DiskForecastLog forecast(synthetic.engine, fs::path(app->home()) / "Vidmora", {});
  LogCapture log;
  app->click("录像按钮");
  static const QRegularExpression line(
      "^(the disk fills within a day: )?1 camera writes [0-9.]+ [KMG]B/h; the disk of ~/Vidmora is full "
      "(in [0-9]+ (days|hours|minutes?)|within a minute); loop recording is off$");
  const auto isForecast = [](const LoggedMessage& m) {
    return m.category == "vidmora.retention" && QString::fromStdString(m.text).contains("camera writes");
  };
  const auto isStart = [](const LoggedMessage& m) {
    return m.category == "vidmora.capture" && QString::fromStdString(m.text).contains("recording started");
  };
  ASSERT_TRUE(WaitFor([&] {
    for (const LoggedMessage& m : log.messages())
      if (isForecast(m)) return true;
    return false;
  }, 30000));
  app->click("停止按钮");
  ASSERT_TRUE(WaitFor([&] { return synthetic.recordingsFinished(); }, 10000));

  const std::vector<LoggedMessage> messages = log.messages();
  std::vector<std::string> said;
  int startsBefore = -1;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (!isForecast(messages[i])) continue;
    said.push_back(messages[i].text);
    if (said.size() > 1) continue;
    startsBefore = 0;
    for (std::size_t j = 0; j < i; ++j) startsBefore += isStart(messages[j]);
    // Said as the recording starts: the next line of the capture is that start.
    for (std::size_t j = i + 1; j < messages.size(); ++j)
      if (messages[j].category == "vidmora.capture") {
        EXPECT_TRUE(isStart(messages[j])) << messages[j].text;
        break;
      }
  }
  ASSERT_EQ(said.size(), 1u) << said.back();
  EXPECT_TRUE(line.match(QString::fromStdString(said[0])).hasMatch()) << said[0];
  EXPECT_EQ(startsBefore, 1) << "said at the second segment's start";
}

}  // namespace
}  // namespace vidmora::test
