// The real program started with test settings that do not read: it runs on without them, and says
// so once, on standard error and in its log file, instead of leaving whoever set them to guess.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/file_checks.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& words) {
  std::size_t n = 0;
  for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) ++n;
  return n;
}

TEST(IgnoredSettingsProgramTest, TestSettingsThatDoNotReadAreSaidOnceOnStandardErrorAndInTheLog) {
  QTemporaryDir dir;
  const fs::path home = dir.path().toStdString();
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", dir.path());
  env.insert("PATH", dir.path() + ":/usr/bin:/bin");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("VIDMORA_TEST_CAMERAS", "five");
  env.insert("VIDMORA_TIME_SCALE", "fast");
  program.setProcessEnvironment(env);
  program.start(VIDMORA_BINARY, {});
  ASSERT_TRUE(program.waitForStarted());
  const fs::path log = home / ".local" / "state" / "vidmora" / "vidmora.log";
  const std::string cameras = "VIDMORA_TEST_CAMERAS=five is not a number of cameras from 1 to 4";
  const std::string scale = "VIDMORA_TIME_SCALE=fast is not a whole number from 1 to 1000000";
  EXPECT_TRUE(WaitFor([&] { return ReadFile(log).find(cameras) != std::string::npos; }, 20000)) << ReadFile(log);
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(15000));

  const std::string errors = program.readAllStandardError().toStdString();
  const std::string logged = ReadFile(log);
  for (const std::string& words : {cameras, scale}) {
    EXPECT_EQ(Count(errors, words), 1u) << words << "\n" << errors;
    EXPECT_EQ(Count(logged, words), 1u) << words << "\n" << logged;
  }
}

}  // namespace
}  // namespace vidmora::test
