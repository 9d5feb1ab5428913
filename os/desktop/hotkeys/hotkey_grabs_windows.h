#pragma once
// The hotkey grabs' Win32 core, without Qt: RegisterHotKey on the program's window and the
// WM_HOTKEY messages its message loop hands in. The program hands them in from Qt's native event
// filter; a test from its own message loop.
#include <cstdint>
#include <optional>

#include "os/desktop/hotkeys/hotkey_grabs.h"

namespace vidmora {

// The MOD_* flags of hotkey modifier bits (MOD_NOREPEAT passes on); none for bits Windows does
// not know.
std::optional<unsigned> Win32Modifiers(int modifierBits);

// Windows refuses a combination that any program holds, this one under another id included
// (ERROR_HOTKEY_ALREADY_REGISTERED), so Grab answers truthfully without bookkeeping of its own.
class Win32HotkeyGrabs : public HotkeyGrabs {
 public:
  bool Grab(std::uintptr_t window, int id, int modifierBits, int key) override;
  bool Ungrab(std::uintptr_t window, int id) override;
  void Hook(HotkeyPresses* presses) override { presses_ = presses; }

  // A message taken from the thread's queue, before it is dispatched to its window.
  void OnMessage(std::uintptr_t window, unsigned message, std::uintptr_t wParam);

 private:
  HotkeyPresses* presses_ = nullptr;
};

}  // namespace vidmora
