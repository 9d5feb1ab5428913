#include "os/process/system_clock.h"

#include <windows.h>

namespace vidmora {

DateTime SystemClock::Now() const {
  SYSTEMTIME local{};
  GetLocalTime(&local);  // whole seconds: the milliseconds are dropped
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

}  // namespace vidmora
