// OpenUrl hands its text to the desktop's dispatcher (xdg-open) and never waits for it, not even
// for it to start. The dispatcher here is a stand-in script on PATH that notes what it was asked.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "os/desktop/desktop_shell.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

class DesktopShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPath = qgetenv("PATH");
    savedHome = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    QFile script(dir.filePath("xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Notes its argument, then takes its time like a browser starting up.
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$HOME/asked.tmp\" && mv \"$HOME/asked.tmp\" \"$HOME/asked\"\n"
                 "sleep 1\ntouch \"$HOME/finished\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", (dir.path() + ":/usr/bin:/bin").toUtf8());
  }
  void TearDown() override {
    qputenv("PATH", savedPath);
    qputenv("HOME", savedHome);
  }
  std::string asked() {
    QFile file(dir.filePath("asked"));
    if (!QTest::qWaitFor([&] { return file.exists(); }, 5000)) return "<nothing>";
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
  }

  QTemporaryDir dir;
  QByteArray savedPath, savedHome;
  DesktopShell shell;
};

TEST_F(DesktopShellTest, WebAddressesGoAsTheyAreWithoutWaiting) {
  EXPECT_TRUE(shell.OpenUrl("http://www.example.com//gonggao/taoke.html"));
  EXPECT_FALSE(QFile::exists(dir.filePath("finished"))) << "returned before the dispatcher finished";
  EXPECT_EQ(asked(), "http://www.example.com//gonggao/taoke.html");
}

TEST_F(DesktopShellTest, ProgramPathsOpenTheFolderInTheHomeDirectory) {
  EXPECT_TRUE(shell.OpenUrl("d:\\Vidmora\\2012年12月17日"));
  EXPECT_EQ(asked(), "file://" + dir.path().toStdString() + "/Vidmora/2012年12月17日");
}

// The user sees nothing; the log says what could not be opened.
TEST_F(DesktopShellTest, ADesktopWithoutDispatcherFailsAndSaysSoInTheLog) {
  LogCapture log;
  qputenv("PATH", dir.filePath("nowhere").toUtf8());
  EXPECT_FALSE(shell.OpenUrl("http://www.example.com//gonggao/taoke.html"));
  EXPECT_FALSE(shell.OpenUrl(""));
  const std::vector<std::string> warnings = log.texts("vidmora.shell", QtWarningMsg);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("xdg-open could not start for http://www.example.com//gonggao/taoke.html - ", 0), 0u)
      << warnings[0];
}

// A dispatcher that is there but cannot run is found out after OpenUrl has returned: the log still
// says so.
TEST_F(DesktopShellTest, ADispatcherThatDoesNotStartIsLogged) {
  LogCapture log;
  QFile script(dir.filePath("xdg-open"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
  script.write("#!/nonexistent/interpreter\n");
  script.close();
  EXPECT_TRUE(shell.OpenUrl("http://www.example.com//gonggao/taoke.html"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !log.texts("vidmora.shell", QtWarningMsg).empty(); }, 5000));
  const std::vector<std::string> warnings = log.texts("vidmora.shell", QtWarningMsg);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("xdg-open could not start for http://www.example.com//gonggao/taoke.html - ", 0), 0u)
      << warnings[0];
}

}  // namespace
}  // namespace vidmora::test
