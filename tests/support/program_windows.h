#pragma once
// The real program's windows and files as a user sees them on the X server: its windows, their
// titles, the recordings under its home, and dialogs answered with Enter.
#include <QStringList>
#include <QtGlobal>

#include <filesystem>
#include <string>
#include <vector>

namespace vidmora::test {

// xdotool with these arguments; what it printed.
std::string Xdotool(const QStringList& arguments);
// The program's windows the window manager manages, bottom of the stack first, as a pager sees them.
std::vector<std::string> WindowsOf(qint64 pid);
std::string NameOf(const std::string& window);
// The program's main window ("Vidmora..."), waited for; empty when it did not come.
std::string MainWindowOf(qint64 pid, int timeoutMs = 15000);
// Clicks at x, y inside `window`, which is activated first.
void ClickIn(const std::string& window, int x, int y);
// Answers with Enter the dialog that opens over `main`, and waits until it is gone.
bool AcceptDialog(qint64 pid, const std::string& main);

// The recordings under the home's Vidmora folder, and whether one is still marked as in progress.
std::vector<std::filesystem::path> Recordings(const std::filesystem::path& home);
bool Marked(const std::filesystem::path& recording);

}  // namespace vidmora::test
