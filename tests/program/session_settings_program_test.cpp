// The [session] settings on the real program: start at login writes the desktop's autostart entry
// and takes it away when the setting goes; a kept session that does not read is said and the
// program starts as without one.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/file_checks.h"
#include "tests/support/program_process.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

class SessionSettingsProgramTest : public ::testing::Test {
 protected:
  void settings(const std::string& text) {
    fs::create_directories(home / ".config" / "vidmora");
    std::ofstream(home / ".config" / "vidmora" / "vidmora.conf") << text;
  }
  // Starts the program, waits for `done`, ends it.
  template <typename Done>
  bool runUntil(Done done) {
    QProcess program;
    if (!StartProgram(program, VIDMORA_BINARY, dir.path(), OffscreenInHome(dir.path()))) return false;
    const bool met = WaitFor(done, 20000);
    program.terminate();
    return program.waitForFinished(15000) && met;
  }
  fs::path log() const { return home / ".local" / "state" / "vidmora" / "vidmora.log"; }

  QTemporaryDir dir;
  fs::path home = dir.path().toStdString();
  fs::path entry = home / ".config" / "autostart" / "vidmora.desktop";
};

TEST_F(SessionSettingsProgramTest, StartAtLoginWritesAValidEntryForThisProgramAndTakesItAwayWhenTheSettingGoes) {
  settings("[session]\nstart_at_login=on\n");
  ASSERT_TRUE(runUntil([&] { return fs::exists(entry); })) << ReadFile(log());
  EXPECT_NE(ReadFile(entry).find("Exec=\"" + fs::canonical(VIDMORA_BINARY).string() + "\""), std::string::npos) << ReadFile(entry);
  QProcess validate;
  validate.start("desktop-file-validate", {QString::fromStdString(entry.string())});
  ASSERT_TRUE(validate.waitForFinished(10000));
  EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();

  settings("[recordings]\nkeep_days=30\n");
  ASSERT_TRUE(runUntil([&] { return !fs::exists(entry); })) << ReadFile(log());

  // An entry the user made by hand is theirs: the setting's absence does not remove it.
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Mine\nExec=vidmora\n";
  settings("[session]\nresume=on\n");
  // The session is kept once the window is up, long after the entry was looked at.
  ASSERT_TRUE(runUntil([&] { return fs::exists(home / ".local" / "state" / "vidmora" / "session.ini"); }));
  EXPECT_TRUE(fs::exists(entry));
}

TEST_F(SessionSettingsProgramTest, AKeptSessionThatDoesNotReadIsSaidAndTheProgramStartsAsUsual) {
  settings("[session]\nresume=maybe\n");
  ASSERT_TRUE(runUntil([&] { return ReadFile(log()).find("resume=maybe is neither on nor off") != std::string::npos; }))
      << ReadFile(log());
  settings("[session]\nresume=on\n");
  fs::create_directories(home / ".local" / "state" / "vidmora");
  std::ofstream(home / ".local" / "state" / "vidmora" / "session.ini") << std::string(300, '\0');
  ASSERT_TRUE(runUntil([&] {
    const std::string logged = ReadFile(log());
    // Kept anew once the window is up: the damaged file is replaced by a whole one.
    return logged.find("no session to come back to: it is not a session file") != std::string::npos &&
           ReadFile(home / ".local" / "state" / "vidmora" / "session.ini").starts_with("# Vidmora session 1\ncameras=1\n");
  })) << ReadFile(log());
}

}  // namespace
}  // namespace vidmora::test
