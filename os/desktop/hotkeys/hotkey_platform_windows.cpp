#include "os/desktop/hotkeys/hotkey_platform_windows.h"

#include <windows.h>

#include <algorithm>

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

Win32HotkeyPlatform::~Win32HotkeyPlatform() {
  for (const Registration& r : registrations_) UnregisterHotKey(Hwnd(r.window), r.id);
}

// Windows refuses a combination that any program holds, this one under another id included
// (ERROR_HOTKEY_ALREADY_REGISTERED), so Register answers truthfully without bookkeeping of its own.
bool Win32HotkeyPlatform::Register(std::uintptr_t window, int id, int modifierBits, int key) {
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
  registrations_.push_back({window, id, modifierBits, key});
  return true;
}

bool Win32HotkeyPlatform::Unregister(std::uintptr_t window, int id) {
  const auto it = std::find_if(registrations_.begin(), registrations_.end(),
                               [&](const Registration& r) { return r.window == window && r.id == id; });
  if (it == registrations_.end()) return false;
  registrations_.erase(it);
  if (UnregisterHotKey(Hwnd(window), id)) return true;
  ServiceLog(LogArea::Hotkey, LogLevel::Warning,
             "hotkey " + std::to_string(id) + " not given back: " + Win32ErrorText(GetLastError()));
  return false;
}

int Win32HotkeyPlatform::HeldId(std::uintptr_t window, int modifierBits, int key) const {
  for (const Registration& r : registrations_)
    if (r.window == window && r.modifierBits == modifierBits && r.key == key) return r.id;
  return 0;
}

void Win32HotkeyPlatform::InstallFilter(std::uintptr_t window, HotkeyFilter& filter) {
  filterWindow_ = window;
  filter_ = &filter;
}

void Win32HotkeyPlatform::RemoveFilter() {
  filterWindow_ = 0;
  filter_ = nullptr;
}

void Win32HotkeyPlatform::SendFeedback(std::uintptr_t label, long a, long b) { sendFeedback_(label, a, b); }

// WM_HOTKEY carries the registration's id in wParam. The message goes on to its window afterwards.
void Win32HotkeyPlatform::OnMessage(std::uintptr_t window, unsigned message, std::uintptr_t wParam) {
  if (message == WM_HOTKEY && filter_ && window == filterWindow_) filter_->OnHotkeyMessage(int(wParam));
}

}  // namespace vidmora
