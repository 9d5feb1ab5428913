#pragma once

namespace vidmora {

// The size at which a recording ends its file and goes on in the next. The muxer's OpenDML super
// index has 32 entries, one per RIFF part of at most 1 GiB: past 32 GiB a file's frames have no
// index and players stop there. One part is kept spare for the buffers in flight and the index
// itself, so a file ends at 31 GiB (about 12 minutes of uncompressed 1280x720).
// For tests only: VIDMORA_TEST_AVI_LIMIT_BYTES=N ends files at N bytes instead.
long long AviSizeLimitBytes();

}  // namespace vidmora
