#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "os/desktop/hotkeys/hotkey_grabs.h"

namespace vidmora {

// Receives the hotkey messages that reach the window it is installed on.
class HotkeyFilter {
 public:
  virtual ~HotkeyFilter() = default;
  // A registered combination was pressed: `id` is the id it was registered under. Runs before the
  // message goes on to the window.
  virtual void OnHotkeyMessage(int id) = 0;
};

// Delivers a hotkey press to the label that asked for it: the windowing layer's feedback message.
using LabelFeedbackSender = bool (*)(std::uintptr_t label, long a, long b);

// What the desktop offers the hotkey service: system-wide key registrations, a hook on one
// window's hotkey messages, and the synchronous feedback message to a label. The same on every
// desktop over that desktop's key grabs; the registrations still held are given back at the end.
class HotkeyPlatform : private HotkeyPresses {
 public:
  HotkeyPlatform(std::unique_ptr<HotkeyGrabs> grabs, LabelFeedbackSender sendFeedback);
  ~HotkeyPlatform() override;
  HotkeyPlatform(const HotkeyPlatform&) = delete;
  HotkeyPlatform& operator=(const HotkeyPlatform&) = delete;

  // Refused when the combination is taken, by this program under another id or by anyone else,
  // or when the desktop cannot express it.
  bool Register(std::uintptr_t window, int id, int modifierBits, int key);
  bool Unregister(std::uintptr_t window, int id);
  // The id under which this program holds the combination for `window`; 0 when it holds none.
  int HeldId(std::uintptr_t window, int modifierBits, int key) const;
  // From now on the hotkey messages of `window` pass through `filter` first.
  void InstallFilter(std::uintptr_t window, HotkeyFilter& filter);
  void RemoveFilter();
  void SendFeedback(std::uintptr_t label, long a, long b);

 private:
  void OnHotkeyPress(std::uintptr_t window, int id) override;

  struct Registration {
    std::uintptr_t window;
    int id, modifierBits, key;
  };
  std::unique_ptr<HotkeyGrabs> grabs_;
  std::vector<Registration> registrations_;
  std::uintptr_t filterWindow_ = 0;
  HotkeyFilter* filter_ = nullptr;
  LabelFeedbackSender sendFeedback_;
};

// This desktop's hotkey platform (X11 on Linux).
std::unique_ptr<HotkeyPlatform> CreateHotkeyPlatform(LabelFeedbackSender sendFeedback);

}  // namespace vidmora
