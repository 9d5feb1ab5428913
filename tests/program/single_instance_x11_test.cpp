// The real program started twice for the same user under a real X server and window manager:
// the second start brings the first forward and ends; a first copy killed with SIGKILL leaves no
// lock that would keep the next start from running.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/program_process.h"
#include "tests/support/window_manager_sync.h"
#include "tests/support/x_window_properties.h"

// After gtest and Qt: Xlib defines None, Bool, Status and the like.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vidmora::test {
namespace {

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(display, nullptr) << "needs the X server of scripts/with-x-server.sh"; }
  void TearDown() override {
    for (QProcess* p : {&first, &second})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished();
      }
    if (display) XCloseDisplay(display);
  }

  // Both copies share the user's folders: one temporary home and runtime folder.
  void start(QProcess& program) {
    QProcessEnvironment runtimeFolder;
    runtimeFolder.insert("XDG_RUNTIME_DIR", runtime());
    ASSERT_TRUE(StartProgram(program, VIDMORA_BINARY, home.path(), runtimeFolder));
  }
  // Private to the user, as the session's runtime folder is.
  QString runtime() {
    QDir(home.path()).mkpath("run");
    QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return home.path() + "/run";
  }

  // The managed (shown) windows of a process, bottom of the stack first.
  std::vector<::Window> windowsOf(qint64 pid) { return ManagedWindowsOf(display, pid); }
  std::string name(::Window w) { return WindowName(display, w); }
  // The main window is the one named "Vidmora"; the help window has no name.
  std::optional<::Window> mainWindowOf(qint64 pid) {
    for (::Window w : windowsOf(pid))
      if (name(w) == "Vidmora") return w;
    return std::nullopt;
  }
  bool mainWindowShows(QProcess& program, int ms = 20000) {
    return QTest::qWaitFor([&] { return mainWindowOf(program.processId()).has_value(); }, ms);
  }
  bool framed(::Window w) { return WindowProperty(display, w, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4; }
  // The window manager has handled what came before, the program then what it got up to, and
  // the window manager in turn what the program asked of it meanwhile.
  bool caughtUp(::Window w) {
    return SyncWithWindowManager(display) && SyncWithClient(display, w) && SyncWithWindowManager(display);
  }
  void rightClick(::Window w, int x, int y) {
    QProcess::execute("xdotool", {"mousemove", "--window", QString::number(w), QString::number(x), QString::number(y),
                                  "click", "3"});
  }

  Display* display = XOpenDisplay(nullptr);
  QTemporaryDir home;
  QProcess first, second;

};

TEST_F(SingleInstance, ASecondStartShowsTheFirstHiddenBehindShiftF1AndEndsWithZero) {
  start(first);
  ASSERT_TRUE(mainWindowShows(first));
  const ::Window main = *mainWindowOf(first.processId());
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowsOf(first.processId()).size() == 2; }, 10000)) << "and the help window";
  // Framed, and sized by the program to its frame, before anything is clicked in it.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const auto windows = windowsOf(first.processId());
    return std::all_of(windows.begin(), windows.end(), [&](::Window w) { return framed(w); });
  }, 10000));
  for (::Window w : windowsOf(first.processId())) ASSERT_TRUE(caughtUp(w));
  // A right press on the strip between the left and right frames, right of the help window, hides it.
  rightClick(main, 326, 260);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindowOf(first.processId()); }, 10000)) << "hidden behind Shift+F1";

  start(second);
  ASSERT_TRUE(second.waitForFinished(40000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(mainWindowShows(first, 10000)) << "the first copy's main window is shown again";
  EXPECT_EQ(mainWindowOf(first.processId()).value_or(0), main) << "the same window, not a new one";
  EXPECT_EQ(first.state(), QProcess::Running);

  // Shown the hotkey's way: the hidden mark stays, so Shift+F1 keeps working after another hide.
  ASSERT_TRUE(caughtUp(main));
  rightClick(main, 326, 260);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindowOf(first.processId()); }, 10000)) << "hidden again";
  QProcess::execute("xdotool", {"key", "shift+F1"});
  EXPECT_TRUE(mainWindowShows(first, 10000)) << "Shift+F1 shows it";
}

TEST_F(SingleInstance, AStartAfterTheFirstWasKilledRunsNormally) {
  start(first);
  ASSERT_TRUE(mainWindowShows(first));
  first.kill();  // SIGKILL: no chance to release anything
  ASSERT_TRUE(first.waitForFinished(10000));

  start(second);
  ASSERT_TRUE(mainWindowShows(second)) << "the lock of the killed copy does not count";
  EXPECT_EQ(second.state(), QProcess::Running);
  second.terminate();
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0);
}

}  // namespace
}  // namespace vidmora::test
