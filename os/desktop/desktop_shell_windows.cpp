#include "os/desktop/desktop_shell.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "os/files/native_path.h"
#include "os/log/service_log.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora {
// The shell's "open" verb: a web address goes to the default browser, a folder to Explorer.
// ShellExecuteW returns once the handler is started, without waiting for it.
bool DesktopShell::OpenUrl(std::string_view text) {
  if (text.empty()) return false;
  const std::wstring target = IsProgramPath(text) ? NativePath(text).native() : Wide(text);
  const auto result = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return true;
  // Values up to 32 are the error; GetLastError holds the same code in full.
  ServiceLog(LogArea::Shell, LogLevel::Warning,
             "ShellExecuteW could not open " + Utf8(target) + " - " + Win32ErrorText(GetLastError()));
  return false;
}

}  // namespace vidmora
