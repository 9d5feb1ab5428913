#include "os/desktop/hotkeys/hotkey_platform.h"

#include <algorithm>

namespace vidmora {

HotkeyPlatform::HotkeyPlatform(std::unique_ptr<HotkeyGrabs> grabs, LabelFeedbackSender sendFeedback)
    : grabs_(std::move(grabs)), sendFeedback_(sendFeedback) {
  grabs_->Hook(this);
}

HotkeyPlatform::~HotkeyPlatform() {
  grabs_->Hook(nullptr);
  for (const Registration& r : registrations_) grabs_->Ungrab(r.window, r.id);
}

bool HotkeyPlatform::Register(std::uintptr_t window, int id, int modifierBits, int key) {
  if (!grabs_->Grab(window, id, modifierBits, key)) return false;
  registrations_.push_back({window, id, modifierBits, key});
  return true;
}

bool HotkeyPlatform::Unregister(std::uintptr_t window, int id) {
  const auto it = std::find_if(registrations_.begin(), registrations_.end(),
                               [&](const Registration& r) { return r.window == window && r.id == id; });
  if (it == registrations_.end()) return false;
  registrations_.erase(it);
  return grabs_->Ungrab(window, id);
}

int HotkeyPlatform::HeldId(std::uintptr_t window, int modifierBits, int key) const {
  for (const Registration& r : registrations_)
    if (r.window == window && r.modifierBits == modifierBits && r.key == key) return r.id;
  return 0;
}

void HotkeyPlatform::InstallFilter(std::uintptr_t window, HotkeyFilter& filter) {
  filterWindow_ = window;
  filter_ = &filter;
}

void HotkeyPlatform::RemoveFilter() {
  filterWindow_ = 0;
  filter_ = nullptr;
}

void HotkeyPlatform::SendFeedback(std::uintptr_t label, long a, long b) { sendFeedback_(label, a, b); }

// The press goes on to its window afterwards, as the desktop's message does.
void HotkeyPlatform::OnHotkeyPress(std::uintptr_t window, int id) {
  if (filter_ && window == filterWindow_) filter_->OnHotkeyMessage(id);
}

}  // namespace vidmora
