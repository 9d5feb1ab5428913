#include "os/desktop/hotkeys/hotkey_grabs_windows.h"

#include <windows.h>

#include <string>

#include "os/log/service_log.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora {
namespace {

constexpr struct {
  int bit;
  unsigned flag;
} kModifierFlags[] = {
    {kModAlt, MOD_ALT}, {kModControl, MOD_CONTROL}, {kModShift, MOD_SHIFT}, {kModWin, MOD_WIN}, {0x4000, MOD_NOREPEAT},
};

HWND Hwnd(std::uintptr_t window) { return reinterpret_cast<HWND>(window); }

}  // namespace

std::optional<unsigned> Win32Modifiers(int modifierBits) {
  unsigned flags = 0;
  int left = modifierBits;
  for (const auto& m : kModifierFlags)
    if (modifierBits & m.bit) {
      flags |= m.flag;
      left &= ~m.bit;
    }
  if (left != 0) return std::nullopt;
  return flags;
}

bool Win32HotkeyGrabs::Grab(std::uintptr_t window, int id, int modifierBits, int key) {
  const std::optional<unsigned> flags = Win32Modifiers(modifierBits);
  if (!flags || key <= 0 || key > 0xFE) {
    ServiceLog(LogArea::Hotkey, LogLevel::Warning,
               "hotkey " + std::to_string(id) + " not registered: modifiers " + std::to_string(modifierBits) +
                   " and virtual key " + std::to_string(key) + " have no form on this keyboard");
    return false;
  }
  if (!RegisterHotKey(Hwnd(window), id, *flags, unsigned(key))) {
    ServiceLog(LogArea::Hotkey, LogLevel::Warning,
               "hotkey " + std::to_string(id) + " refused: RegisterHotKey of modifiers " + std::to_string(*flags) +
                   " and virtual key " + std::to_string(key) + ": " + Win32ErrorText(GetLastError()));
    return false;
  }
  return true;
}

bool Win32HotkeyGrabs::Ungrab(std::uintptr_t window, int id) {
  if (UnregisterHotKey(Hwnd(window), id)) return true;
  ServiceLog(LogArea::Hotkey, LogLevel::Warning,
             "hotkey " + std::to_string(id) + " not given back: " + Win32ErrorText(GetLastError()));
  return false;
}

// WM_HOTKEY carries the registration's id in wParam. The message goes on to its window afterwards.
void Win32HotkeyGrabs::OnMessage(std::uintptr_t window, unsigned message, std::uintptr_t wParam) {
  if (message == WM_HOTKEY && presses_) presses_->OnHotkeyPress(window, int(wParam));
}

}  // namespace vidmora
