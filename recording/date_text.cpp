#include "recording/date_text.h"

namespace vidmora {

DateTime CurrentTime(const System& sys) { return sys.clock.Now(); }

}  // namespace vidmora
