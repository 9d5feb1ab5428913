#pragma once
#include "storage/date_time.h"

namespace vidmora {

// Local wall-clock time, cut to the whole second (never rounded up).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

}  // namespace vidmora
