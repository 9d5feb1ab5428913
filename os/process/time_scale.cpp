#include "os/process/time_scale.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vidmora {

namespace {

constexpr long kMostScale = 1000000;

// The scale asked for, or 0 when the variable is set but does not read.
long AskedScale(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long k = std::strtol(text, &end, 10);
  return (*end == '\0' && errno == 0 && k >= 1 && k <= kMostScale) ? k : 0;
}

}  // namespace

int TimeScale() {
  const char* text = std::getenv("VIDMORA_TIME_SCALE");
  if (!text || !*text) return 1;
  const long k = AskedScale(text);
  return k ? static_cast<int>(k) : 1;
}

std::string TimeScaleIgnored() {
  const char* text = std::getenv("VIDMORA_TIME_SCALE");
  if (!text || !*text || AskedScale(text)) return {};
  return "VIDMORA_TIME_SCALE=" + std::string(text) + " is not a whole number from 1 to " +
         std::to_string(kMostScale) + ": time runs at its own pace";
}

int ScaledMilliseconds(long long ms) {
  if (ms <= 0) return 0;
  return static_cast<int>(std::max<long long>(1, ms / TimeScale()));
}

}  // namespace vidmora
