#pragma once
#include "system/clock.h"

namespace vidmora {

class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

}  // namespace vidmora
