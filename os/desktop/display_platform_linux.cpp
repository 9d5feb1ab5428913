#include "os/desktop/display_platform.h"

#include <cstdlib>

namespace vidmora {

void PreferX11UnderWayland() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (wayland && *wayland && !(chosen && *chosen)) setenv("QT_QPA_PLATFORM", "xcb", 1);
}

}  // namespace vidmora
