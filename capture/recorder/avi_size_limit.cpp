#include "capture/recorder/avi_size_limit.h"

#include <cstdlib>

namespace vidmora {

namespace {
constexpr long long kIndexParts = 32;       // entries of the muxer's super index
constexpr long long kPartBytes = 1LL << 30;  // the most a RIFF part holds before the next begins
}  // namespace

long long AviSizeLimitBytes() {
  if (const char* text = std::getenv("VIDMORA_TEST_AVI_LIMIT_BYTES"); text && *text) {
    char* end = nullptr;
    const long long bytes = std::strtoll(text, &end, 10);
    if (*end == '\0' && bytes > 0) return bytes;
  }
  return (kIndexParts - 1) * kPartBytes;
}

}  // namespace vidmora
