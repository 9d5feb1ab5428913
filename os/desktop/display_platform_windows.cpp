#include "os/desktop/display_platform.h"

namespace vidmora {

// Windows has one display platform: nothing to prefer.
void PreferX11UnderWayland() {}

}  // namespace vidmora
