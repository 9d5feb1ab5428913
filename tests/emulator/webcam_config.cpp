#include "webcam_config.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace emulated {

namespace {

long Number(const std::string& name, long fallback) {
  const char* text = std::getenv(name.c_str());
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::vector<uint32_t> Formats(const std::string& name) {
  const char* text = std::getenv(name.c_str());
  if (!text || !*text) return {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG};
  std::vector<uint32_t> formats;
  if (std::strstr(text, "YUYV")) formats.push_back(V4L2_PIX_FMT_YUYV);
  if (std::strstr(text, "MJPG")) formats.push_back(V4L2_PIX_FMT_MJPEG);
  return formats;
}

std::string Text(const std::string& name, const std::string& fallback) {
  const char* text = std::getenv(name.c_str());
  return text && *text ? text : fallback;
}

// "4,3,2,1": the port of each node in turn; a node past the list keeps its own (node + 1).
std::vector<std::string> Ports() {
  std::vector<std::string> ports;
  const std::string list = Text("EMULATED_WEBCAMS_PORTS", "");
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    ports.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return ports;
}

Config Read() {
  Config config;
  const long count = Number("EMULATED_WEBCAMS", kNodes);
  if (const char* rooms = std::getenv("EMULATED_WEBCAMS_RAW_STREAMS"); rooms && *rooms)
    config.rawStreams = std::strtod(rooms, nullptr);
  config.repeatFrames = Number("EMULATED_WEBCAMS_REPEAT", 0);
  const std::vector<std::string> ports = Ports();
  for (int i = 0; i < kNodes; ++i) {
    const std::string prefix = "EMULATED_WEBCAM" + std::to_string(i) + "_";
    WebcamConfig& w = config.webcams[i];
    w.exists = i < count;
    w.formats = Formats(prefix + "FORMATS");
    w.busyMs = Number(prefix + "BUSY_MS", 0);
    w.firstFrameMs = Number(prefix + "FIRST_FRAME_MS", 0);
    w.unplugMs = Number(prefix + "UNPLUG_MS", -1);
    w.replugMs = Number(prefix + "REPLUG_MS", -1);
    w.plugMs = Number(prefix + "PLUG_MS", 0);
    w.name = Text(prefix + "NAME", "Emulated Webcam " + std::to_string(i));
    w.port = size_t(i) < ports.size() && !ports[i].empty() ? ports[i] : std::to_string(i + 1);
    w.freezeMs = Number(prefix + "FREEZE_MS", -1);
    w.thawMs = Number(prefix + "THAW_MS", -1);
  }
  return config;
}

}  // namespace

const Config& TheConfig() {
  static const Config config = Read();
  return config;
}

const std::vector<FrameSize>& FrameSizes() {
  static const std::vector<FrameSize> sizes{{320, 240}, {640, 480}, {1280, 720}};
  return sizes;
}

std::vector<int> FrameRates(uint32_t fourcc, const FrameSize& size) {
  // An uncompressed 1280x720 stream fills a USB 2.0 link at 10 fps, as on real webcams.
  if (fourcc == V4L2_PIX_FMT_YUYV && size.width == 1280) return {10};
  return {30, 15};
}

}  // namespace emulated
