#include "os/desktop/window_title.h"

namespace vidmora {

// Qt's Windows backend shows an empty caption as it is: nothing to undo.
void ShowEmptyCaptionAsIs(QWidget&) {}

}  // namespace vidmora
