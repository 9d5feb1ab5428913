// The session kept for the next start, on the real program and its window: four cameras set up and
// two of them recording by clicks, the program killed, and the next start records them again
// without anyone at the screen; after Stop and an orderly end, the next start only previews.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ffprobe.h"
#include "tests/support/file_checks.h"
#include "tests/support/program_process.h"
#include "tests/support/program_windows.h"
#include "tests/support/x_keyboard.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

// Places in the main window's client area (the buttons are 44 or 52 wide, 24 high).
constexpr int kCountButton[] = {299, 21};
constexpr int kStopButton[] = {189, 21};
constexpr int kCameraRecordButton[] = {566, 21};
constexpr int kThirdCameraRadio[] = {457, 23};

int MarkedCount(const std::vector<fs::path>& files) {
  int n = 0;
  for (const fs::path& f : files) n += Marked(f);
  return n;
}

class SessionResume : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(homePath() / ".config" / "vidmora");
    std::ofstream(homePath() / ".config" / "vidmora" / "vidmora.conf") << "[session]\nresume=on\n";
  }
  void start(QProcess& program) {
    QProcessEnvironment four;
    four.insert("VIDMORA_TEST_CAMERAS", "4");
    ASSERT_TRUE(StartProgram(program, VIDMORA_BINARY, home.path(), four));
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(program.processId()).size() == 2; }, 15000))
        << "the main and the help window";
    main = MainWindowOf(program.processId());
    ASSERT_FALSE(main.empty());
    // The help window covers the buttons: Esc closes it.
    for (const std::string& w : WindowsOf(program.processId()))
      if (w != main) {
        ASSERT_TRUE(PressKeysIn(std::stoul(w), "Escape"));
      }
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(program.processId()).size() == 1; }, 10000));
  }
  void click(const int (&at)[2]) { ClickIn(main, at[0], at[1]); }
  std::string session() const { return ReadFile(homePath() / ".local" / "state" / "vidmora" / "session.ini"); }
  fs::path homePath() const { return fs::path(home.path().toStdString()); }

  QTemporaryDir home;
  std::string main;
};

TEST_F(SessionResume, AKilledProgramRecordsAgainAtTheNextStartAndAfterStopItOnlyPreviews) {
  QProcess first;
  ASSERT_NO_FATAL_FAILURE(start(first));
  const qint64 pid = first.processId();
  for (int camera = 2; camera <= 4; ++camera) {  // each new camera's source dialog, as it is
    click(kCountButton);
    ASSERT_TRUE(AcceptDialog(pid, main)) << "camera " << camera;
  }
  click(kCameraRecordButton);  // 镜头1 is checked since camera 2 came in
  ASSERT_TRUE(AcceptDialog(pid, main));  // the format
  ASSERT_TRUE(AcceptDialog(pid, main));  // the compression
  click(kThirdCameraRadio);
  click(kCameraRecordButton);
  ASSERT_TRUE(AcceptDialog(pid, main));
  ASSERT_TRUE(AcceptDialog(pid, main));
  std::vector<fs::path> cut;
  ASSERT_TRUE(QTest::qWaitFor([&] { return MarkedCount(cut = Recordings(homePath())) == 2; }, 15000));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const std::string kept = session();
    return kept.find("cameras=4\n") != std::string::npos && kept.find("slot1.records=1\n") != std::string::npos &&
           kept.find("slot3.records=1\n") != std::string::npos;
  }, 5000)) << session();
  QTest::qWait(2000);  // something on disk to repair
  ::kill(pid_t(pid), SIGKILL);
  ASSERT_TRUE(first.waitForFinished(10000));

  // Nobody at the screen: within 10 s of the start both slots write new files, the cut ones repaired.
  QProcess second;
  QElapsedTimer sinceStart;
  sinceStart.start();
  QProcessEnvironment four;
  four.insert("VIDMORA_TEST_CAMERAS", "4");
  ASSERT_TRUE(StartProgram(second, VIDMORA_BINARY, home.path(), four));
  std::vector<fs::path> now;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (now = Recordings(homePath())).size() == 4 && MarkedCount(now) == 2; }, 10000))
      << now.size() << " recordings after " << sinceStart.elapsed() << " ms";
  for (const fs::path& file : cut) {
    EXPECT_FALSE(Marked(file)) << file << " repaired";
    EXPECT_GT(ProbeFile(file).videoFrames, 0) << file;
  }
  for (const fs::path& file : now)
    if (Marked(file)) {
      EXPECT_TRUE(file.filename().string().starts_with("(1)") || file.filename().string().starts_with("(3)")) << file;
    }
  main = MainWindowOf(second.processId());
  EXPECT_NE(NameOf(main).find("镜头1正在录像"), std::string::npos) << NameOf(main);
  EXPECT_NE(NameOf(main).find("镜头3正在录像"), std::string::npos) << NameOf(main);
  EXPECT_NE(session().find("cameras=4\n"), std::string::npos) << "four cameras in view: " << session();

  // Stop, then an orderly end: the next start previews and records nothing.
  for (const std::string& w : WindowsOf(second.processId()))
    if (w != main) {
      ASSERT_TRUE(PressKeysIn(std::stoul(w), "Escape"));
    }
  ASSERT_TRUE(QTest::qWaitFor([&] { return WindowsOf(second.processId()).size() == 1; }, 10000));
  click(kStopButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return MarkedCount(Recordings(homePath())) == 0; }, 10000));
  ASSERT_TRUE(PressKeysIn(std::stoul(main), "Escape"));
  ASSERT_TRUE(second.waitForFinished(15000));
  EXPECT_EQ(second.exitCode(), 0);

  QProcess third;
  ASSERT_NO_FATAL_FAILURE(start(third));
  QTest::qWait(5000);  // longer than a resumed start takes
  EXPECT_EQ(Recordings(homePath()).size(), 4u);
  EXPECT_EQ(MarkedCount(Recordings(homePath())), 0);
  EXPECT_EQ(NameOf(main).find("正在录像"), std::string::npos) << NameOf(main);
  EXPECT_NE(session().find("cameras=4\n"), std::string::npos) << "the cameras stay in view: " << session();
  third.terminate();
  ASSERT_TRUE(third.waitForFinished(15000));
}

}  // namespace
}  // namespace vidmora::test
