#include "os/process/system_clock.h"

namespace vidmora {

DateTime LocalTimeAt(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

DateTime SystemClock::Now() const {
  return LocalTimeAt(std::time(nullptr));  // whole seconds: the running second's fraction is dropped
}

}  // namespace vidmora
