#pragma once
#include <cstdint>

namespace vidmora {

// Modifier bits of a hotkey registration, as the desktop takes them.
inline constexpr int kModAlt = 1;
inline constexpr int kModControl = 2;
inline constexpr int kModShift = 4;
inline constexpr int kModWin = 8;

// Told of each press of a grabbed combination, on the thread of the desktop's messages.
class HotkeyPresses {
 public:
  virtual ~HotkeyPresses() = default;
  // `id` is what the combination was grabbed under for `window`.
  virtual void OnHotkeyPress(std::uintptr_t window, int id) = 0;
};

// One desktop's own calls under the hotkey platform: taking a key combination system-wide and
// handing in the presses of what it took. The bookkeeping above it is the same on every desktop.
class HotkeyGrabs {
 public:
  virtual ~HotkeyGrabs() = default;
  // Takes the combination for `window` under `id`. False, with the reason logged, when the desktop
  // refuses it (held by anyone, this program included) or cannot express it.
  virtual bool Grab(std::uintptr_t window, int id, int modifierBits, int key) = 0;
  // Gives back what Grab took under `id`; false, logged, when the desktop fails to.
  virtual bool Ungrab(std::uintptr_t window, int id) = 0;
  // From now on presses go to `presses`; nullptr: to no one.
  virtual void Hook(HotkeyPresses* presses) = 0;
};

}  // namespace vidmora
