// The user's Run key: HKCU\Software\Microsoft\Windows\CurrentVersion\Run, value "Vidmora".
#include "os/desktop/login_start.h"

#include <windows.h>

#include <string>

#include "os/win32/wide_text_windows.h"

namespace vidmora {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValue = L"Vidmora";

std::wstring ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (n == 0) return {};
    if (n < path.size()) return path.substr(0, n);
    path.resize(path.size() * 2);
  }
}

bool Failed(std::string& error, const std::string& what, LSTATUS status) {
  error = what + ": " + Win32ErrorText(DWORD(status));
  return false;
}

}  // namespace

std::string StartAtLoginEntry() { return "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Vidmora"; }

bool SetStartAtLogin(bool on, std::string& error) {
  const std::wstring program = ThisProgram();
  if (program.empty()) return Failed(error, "cannot tell where this program is", LSTATUS(::GetLastError()));
  const std::wstring command = L"\"" + program + L"\"";
  std::wstring held(1024, L'\0');
  DWORD bytes = DWORD(held.size() * sizeof(wchar_t));
  const LSTATUS read = ::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValue, RRF_RT_REG_SZ, nullptr, held.data(), &bytes);
  const bool exists = read == ERROR_SUCCESS;
  if (exists) held.resize(bytes / sizeof(wchar_t) ? bytes / sizeof(wchar_t) - 1 : 0);
  if (!on) {
    // Only our own command is taken away.
    if (!exists || held != command) return true;
    const LSTATUS removed = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue);
    return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND ? true : Failed(error, "cannot remove " + StartAtLoginEntry(), removed);
  }
  if (exists && held == command) return true;
  const LSTATUS written = ::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue, REG_SZ, command.c_str(),
                                            DWORD((command.size() + 1) * sizeof(wchar_t)));
  return written == ERROR_SUCCESS ? true : Failed(error, "cannot write " + StartAtLoginEntry(), written);
}

}  // namespace vidmora
