#pragma once
// The hotkey platform's Win32 core, without Qt: RegisterHotKey on the program's window and the
// WM_HOTKEY messages its message loop hands in. The program hands them in from Qt's native event
// filter; a test from its own message loop.
#include <cstdint>
#include <optional>
#include <vector>

#include "os/desktop/hotkeys/hotkey_platform.h"

namespace vidmora {

// The MOD_* flags of hotkey modifier bits (MOD_NOREPEAT passes on); none for bits Windows does
// not know.
std::optional<unsigned> Win32Modifiers(int modifierBits);

class Win32HotkeyPlatform : public HotkeyPlatform {
 public:
  explicit Win32HotkeyPlatform(LabelFeedbackSender sendFeedback) : sendFeedback_(sendFeedback) {}
  ~Win32HotkeyPlatform() override;  // gives back every registration still held
  Win32HotkeyPlatform(const Win32HotkeyPlatform&) = delete;
  Win32HotkeyPlatform& operator=(const Win32HotkeyPlatform&) = delete;

  bool Register(std::uintptr_t window, int id, int modifierBits, int key) override;
  bool Unregister(std::uintptr_t window, int id) override;
  int HeldId(std::uintptr_t window, int modifierBits, int key) const override;
  void InstallFilter(std::uintptr_t window, HotkeyFilter& filter) override;
  void RemoveFilter() override;
  void SendFeedback(std::uintptr_t label, long a, long b) override;

  // A message taken from the thread's queue, before it is dispatched to its window.
  void OnMessage(std::uintptr_t window, unsigned message, std::uintptr_t wParam);

 private:
  struct Registration {
    std::uintptr_t window;
    int id, modifierBits, key;
  };
  std::vector<Registration> registrations_;
  std::uintptr_t filterWindow_ = 0;
  HotkeyFilter* filter_ = nullptr;
  LabelFeedbackSender sendFeedback_;
};

}  // namespace vidmora
