#include "os/process/system_clock.h"

#include <windows.h>

namespace vidmora {

DateTime LocalTimeAt(std::time_t t) {
  const std::tm* local = std::localtime(&t);  // the C runtime's result is per thread
  if (!local) return {};
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec};
}

DateTime SystemClock::Now() const {
  SYSTEMTIME local{};
  GetLocalTime(&local);  // whole seconds: the milliseconds are dropped
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

}  // namespace vidmora
