// The XDG autostart entry: $XDG_CONFIG_HOME/autostart/vidmora.desktop, which GNOME, KDE, Xfce,
// LXQt, MATE and Cinnamon start at login.
#include "os/desktop/login_start.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "os/files/user_folders.h"
#include "storage/atomic_file.h"
#include "storage/logged_path.h"

namespace vidmora {
namespace {

constexpr const char* kOurs = "X-Vidmora-StartAtLogin=true";

std::filesystem::path EntryFile() { return ConfigFolder().parent_path() / "autostart" / "vidmora.desktop"; }

// The Exec key's quoting: the path in double quotes, with ", `, $ and \ escaped, % doubled.
std::string QuotedForExec(const std::string& program) {
  std::string quoted = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += "\\\\";  // a backslash survives the string's own escaping
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

std::string EntryText(const std::filesystem::path& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vidmora\n"
         "Comment=Records the cameras again after a restart\n"
         "Exec=" + QuotedForExec(program.string()) + "\n"
         "Icon=vidmora\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n" +
         std::string(kOurs) + "\n";
}

}  // namespace

std::string StartAtLoginEntry() { return LoggedPath(EntryFile()); }

bool SetStartAtLogin(bool on, std::string& error) {
  const std::filesystem::path entry = EntryFile();
  std::string held, ignored;
  const bool exists = ReadWholeFile(entry, held, ignored);
  if (!on) {
    if (!exists || held.find(kOurs) == std::string::npos) return true;
    std::error_code ec;
    if (std::filesystem::remove(entry, ec)) return true;
    error = "cannot remove " + LoggedPath(entry) + ": " + ec.message();
    return false;
  }
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot tell where this program is: " + ec.message();
    return false;
  }
  const std::string text = EntryText(program);
  if (exists && held == text) return true;
  std::filesystem::create_directories(entry.parent_path(), ec);
  return WriteFileAtomically(entry, text, error);
}

}  // namespace vidmora
