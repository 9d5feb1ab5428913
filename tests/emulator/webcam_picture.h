#pragma once
// The pictures an emulated webcam delivers: its own colour, a bar that moves with every frame and
// the frame counter in large digits, as YUYV or as a real JPEG for MJPG.
#include <cstddef>
#include <cstdint>

namespace emulated {

// Writes frame `sequence` of webcam `node` into `out`; returns the bytes used (0 if it did not fit).
size_t DrawFrame(uint32_t fourcc, int width, int height, int node, uint32_t sequence, uint8_t* out,
                 size_t capacity);

}  // namespace emulated
