#include "webcam_picture.h"

#include <linux/videodev2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include <jpeglib.h>

#include "webcam_config.h"

namespace emulated {

namespace {

// 3x5 digits, one row of three bits per entry, top row first.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

struct Yuv {
  uint8_t y, u, v;
};

constexpr Yuv kBackgrounds[4] = {{82, 90, 240}, {145, 54, 34}, {41, 240, 110}, {210, 16, 146}};
constexpr Yuv kWhite{235, 128, 128};
constexpr Yuv kBlack{16, 128, 128};

void Fill(uint8_t* yuyv, int width, int x0, int y0, int x1, int y1, Yuv c) {
  x0 &= ~1;
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = yuyv + (size_t(y) * width + x0) * 2;
    for (int x = x0; x < x1; x += 2, p += 4) {
      p[0] = c.y;
      p[1] = c.u;
      p[2] = c.y;
      p[3] = c.v;
    }
  }
}

void DrawYuyv(int width, int height, int node, uint32_t sequence, uint8_t* out) {
  Fill(out, width, 0, 0, width, height, kBackgrounds[node % 4]);
  const int bar = width / 16;
  const int x = int((sequence * 8u) % unsigned(width - bar));
  Fill(out, width, x, 0, x + bar, height, kWhite);
  // The counter, on a white box in the top left corner.
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%u", sequence);
  const int cell = height / 40;
  const int boxW = (n * 4 + 1) * cell, boxH = 7 * cell;
  Fill(out, width, 0, 0, boxW + cell, boxH, kWhite);
  for (int i = 0; i < n; ++i)
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[digits[i] - '0'][row] & (4 >> col)) {
          const int px = (1 + i * 4 + col) * cell, py = (1 + row) * cell;
          Fill(out, width, px, py, px + cell, py + cell, kBlack);
        }
}

size_t EncodeJpeg(const uint8_t* yuyv, int width, int height, uint8_t* out, size_t capacity) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* encoded = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &encoded, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_YCbCr;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 80, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(size_t(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* p = yuyv + size_t(cinfo.next_scanline) * width * 2;
    for (int x = 0; x < width; x += 2, p += 4) {
      uint8_t* q = &row[size_t(x) * 3];
      q[0] = p[0], q[1] = p[1], q[2] = p[3];
      q[3] = p[2], q[4] = p[1], q[5] = p[3];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const size_t used = size <= capacity ? size : 0;
  if (used) std::memcpy(out, encoded, used);
  std::free(encoded);
  return used;
}

size_t DrawJpeg(int width, int height, int node, uint32_t sequence, uint8_t* out, size_t capacity) {
  thread_local std::vector<uint8_t> picture;
  picture.resize(size_t(width) * height * 2);
  DrawYuyv(width, height, node, sequence, picture.data());
  return EncodeJpeg(picture.data(), width, height, out, capacity);
}

// Repeating webcams: each JPEG of the cycle is made once, then copied, as a camera's own encoder
// costs the process that reads it nothing.
size_t RepeatedJpeg(int width, int height, int node, uint32_t sequence, uint8_t* out, size_t capacity) {
  static std::mutex mutex;
  static std::map<std::tuple<int, int, int, uint32_t>, std::vector<uint8_t>> made;
  const uint32_t shown = sequence % uint32_t(TheConfig().repeatFrames);
  std::lock_guard lock(mutex);
  std::vector<uint8_t>& jpeg = made[{width, height, node, shown}];
  if (jpeg.empty()) {  // kept at its own size: a cycle of full-frame buffers would weigh megabytes
    thread_local std::vector<uint8_t> drawn;
    drawn.resize(size_t(width) * height * 2);
    jpeg.assign(drawn.begin(), drawn.begin() + long(DrawJpeg(width, height, node, shown, drawn.data(), drawn.size())));
  }
  if (jpeg.size() > capacity) return 0;
  std::memcpy(out, jpeg.data(), jpeg.size());
  return jpeg.size();
}

}  // namespace

size_t DrawFrame(uint32_t fourcc, int width, int height, int node, uint32_t sequence, uint8_t* out,
                 size_t capacity) {
  const size_t raw = size_t(width) * height * 2;
  if (fourcc == V4L2_PIX_FMT_YUYV) {
    if (capacity < raw) return 0;
    DrawYuyv(width, height, node, sequence, out);
    return raw;
  }
  if (TheConfig().repeatFrames > 0) return RepeatedJpeg(width, height, node, sequence, out, capacity);
  return DrawJpeg(width, height, node, sequence, out, capacity);
}

}  // namespace emulated
