#pragma once
#include <ctime>

#include "storage/date_time.h"

namespace vidmora {

// The local date and time of the wall-clock second `t`: how the clock of file names and the time
// stamp in pictures read it.
DateTime LocalTimeAt(std::time_t t);

}  // namespace vidmora
