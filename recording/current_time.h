#pragma once
#include "system/system.h"

namespace vidmora {

// Local wall-clock time, cut to the whole second. One reading serves the folder walk and the whole
// name of one capture or snapshot, so a file never points into a day folder its walk did not make.
DateTime CurrentTime(const System& sys);

}  // namespace vidmora
