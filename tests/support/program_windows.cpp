#include "tests/support/program_windows.h"

#include <QProcess>
#include <QTest>

#include <algorithm>
#include <optional>
#include <tuple>

#include "storage/recording_name.h"
#include "tests/support/x_keyboard.h"
#include "tests/support/x_window_properties.h"

// After Qt: Xlib defines None, Bool, Status and the like.
#include <X11/Xlib.h>

namespace vidmora::test {

namespace fs = std::filesystem;

std::string Xdotool(const QStringList& arguments) {
  QProcess p;
  p.start("xdotool", arguments);
  p.waitForFinished(10000);
  return p.readAllStandardOutput().toStdString();
}

std::vector<std::string> WindowsOf(qint64 pid) {
  std::vector<std::string> windows;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return windows;
  // A window may close between the listing and the question about it.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  for (unsigned long w : ManagedWindowsOf(display, pid)) windows.push_back(std::to_string(w));
  XCloseDisplay(display);
  return windows;
}

std::string NameOf(const std::string& window) {
  std::string name = Xdotool({"getwindowname", QString::fromStdString(window)});
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::string MainWindowOf(qint64 pid, int timeoutMs) {
  std::string main;
  QTest::qWaitFor([&] {
    for (const std::string& w : WindowsOf(pid))
      if (NameOf(w).rfind("Vidmora", 0) == 0) main = w;
    return !main.empty();
  }, timeoutMs);
  return main;
}

void ClickIn(const std::string& window, int x, int y) {
  Xdotool({"windowactivate", "--sync", QString::fromStdString(window)});
  Xdotool({"mousemove", "--window", QString::fromStdString(window), QString::number(x), QString::number(y), "click", "1"});
}

bool AcceptDialog(qint64 pid, const std::string& main) {
  std::string dialog;
  if (!QTest::qWaitFor([&] {
        for (const std::string& w : WindowsOf(pid))
          if (w != main) dialog = w;
        return !dialog.empty();
      }, 10000))
    return false;
  if (!PressKeysIn(std::stoul(dialog), "Return")) return false;
  return QTest::qWaitFor([&] {
    const auto windows = WindowsOf(pid);
    return std::find(windows.begin(), windows.end(), dialog) == windows.end();
  }, 10000);
}

std::vector<fs::path> Recordings(const fs::path& home) {
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::recursive_directory_iterator it(home / "Vidmora", error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".avi") found.push_back(it->path());
  // By the time in their names, as the user reads them: "…10时30分6秒" comes before "…10时30分10秒".
  const auto when = [](const fs::path& file) {
    const std::optional<RecordingName> name =
        ParseRecordingName(file.parent_path().filename().string(), file.filename().string());
    const RecordingName n = name.value_or(RecordingName{});
    return std::tuple(!name, n.started, n.slot, n.piece, file);
  };
  std::sort(found.begin(), found.end(), [&](const fs::path& a, const fs::path& b) { return when(a) < when(b); });
  return found;
}

bool Marked(const fs::path& recording) {
  return fs::exists(recording.parent_path() / ("." + recording.filename().string() + ".recording"));
}

}  // namespace vidmora::test
