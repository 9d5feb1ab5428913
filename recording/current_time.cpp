#include "recording/current_time.h"

namespace vidmora {

DateTime CurrentTime(const System& sys) { return sys.clock.Now(); }

}  // namespace vidmora
