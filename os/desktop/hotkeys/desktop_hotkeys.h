#pragma once
#include <memory>

#include "os/desktop/hotkeys/hotkey_platform.h"
#include "os/desktop/hotkeys/hotkey_service.h"

namespace vidmora {

// The program's hotkey service on this desktop. Create one after the application object and hand
// `service` to the handlers; a press reaches the target label through `sendFeedback`.
struct DesktopHotkeys {
  explicit DesktopHotkeys(LabelFeedbackSender sendFeedback) : platform(CreateHotkeyPlatform(sendFeedback)) {}
  std::unique_ptr<HotkeyPlatform> platform;
  HotkeyService service{*platform};
};

}  // namespace vidmora
