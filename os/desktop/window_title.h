#pragma once

class QWidget;

namespace vidmora {

// Makes a window whose caption is empty show an empty title bar. Qt's X11 backend names a window
// with an empty title after the application instead ("vidmora"), so the name the window manager
// reads is emptied again on the native window. Call after the native window exists and after each
// change of the caption; a window with a caption is left as Qt made it.
void ShowEmptyCaptionAsIs(QWidget& window);

}  // namespace vidmora
