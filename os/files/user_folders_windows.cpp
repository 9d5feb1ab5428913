#include "os/files/user_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "os/log/service_log.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora {
namespace {

std::filesystem::path KnownFolder(const KNOWNFOLDERID& id, const wchar_t* variable) {
  wchar_t* folder = nullptr;
  std::filesystem::path path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder)) && folder) path = std::wstring(folder);
  CoTaskMemFree(folder);
  if (path.empty()) {
    wchar_t buffer[MAX_PATH] = {};
    if (GetEnvironmentVariableW(variable, buffer, MAX_PATH) > 0) path = std::wstring(buffer);
  }
  if (path.empty()) {
    ServiceLog(LogArea::Files, LogLevel::Warning,
               "the user's folder %" + Utf8(std::wstring_view(variable)) + "% is unknown: using the current folder");
    path = L".";
  }
  return path;
}

}  // namespace

// %LOCALAPPDATA%\Vidmora: this machine's state, such as the log. Not created here.
std::filesystem::path StateFolder() { return KnownFolder(FOLDERID_LocalAppData, L"LOCALAPPDATA") / L"Vidmora"; }

// %APPDATA%\Vidmora: the settings, which roam with the user's profile. Not created here.
std::filesystem::path ConfigFolder() { return KnownFolder(FOLDERID_RoamingAppData, L"APPDATA") / L"Vidmora"; }

// The single-instance lock is a named mutex on Windows; the folder only names it.
std::filesystem::path RuntimeFolder() { return StateFolder(); }

}  // namespace vidmora
