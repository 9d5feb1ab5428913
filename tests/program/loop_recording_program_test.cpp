// The real program with loop recording set in its settings file: recordings left from long ago go
// at start, each deletion in the log file with its path and size, and the user's own file stays.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/file_checks.h"
#include "tests/support/program_process.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LoopRecordingProgramTest, RecordingsOlderThanKeepDaysGoAtStartAndTheLogSaysWhich) {
  QTemporaryDir dir;
  const fs::path home = dir.path().toStdString();
  const fs::path old = home / "Vidmora" / "2012年12月17日" / "(1)2012年12月17日19时38分41秒.avi";
  const fs::path users = home / "Vidmora" / "2012年12月17日" / "notes.txt";
  fs::create_directories(old.parent_path());
  std::ofstream(old, std::ios::binary) << std::string(12345, 'x');
  std::ofstream(users) << "mine";
  fs::create_directories(home / ".config" / "vidmora");
  std::ofstream(home / ".config" / "vidmora" / "vidmora.conf") << "[recordings]\nkeep_days=30\n";

  QProcess program;
  QProcessEnvironment env;
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", dir.path() + "/.config");
  ASSERT_TRUE(StartProgram(program, VIDMORA_BINARY, dir.path(), env));
  const fs::path log = home / ".local" / "state" / "vidmora" / "vidmora.log";
  const std::string line = "vidmora.retention: deleted " + old.string() + " (12345 bytes)";
  EXPECT_TRUE(WaitFor([&] { return Text(log).find(line) != std::string::npos; }, 20000)) << Text(log);
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(15000));

  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(users)) << "the user's own file in the day folder stays, and with it the folder";
  EXPECT_NE(Text(log).find("recordings older than 30 days are deleted"), std::string::npos);
}

}  // namespace
}  // namespace vidmora::test
