#pragma once

namespace vidmora {

// The global hotkey and the window states need X11: in a Wayland session the program runs through
// XWayland unless the user chose a platform (QT_QPA_PLATFORM). Call before the QApplication exists.
void PreferX11UnderWayland();

}  // namespace vidmora
