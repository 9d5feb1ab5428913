#pragma once
#include "os/process/local_time.h"
#include "system/clock.h"

namespace vidmora {

class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

}  // namespace vidmora
