#pragma once
// What each emulated webcam offers and which fault it shows, read once from the environment when
// the library is loaded. Only tests set these variables; with none set there are four healthy
// webcams.
//
//   EMULATED_WEBCAMS=<count>                 how many of /dev/video0..3 exist (4)
//   EMULATED_WEBCAMS_RAW_STREAMS=<n>         USB bandwidth: room for n (2, 0.25...) uncompressed
//                                            640x480 30 fps streams at once, smaller ones taking
//                                            their share; an uncompressed stream that does not
//                                            fit fails VIDIOC_STREAMON with ENOSPC (unlimited)
//   EMULATED_WEBCAM<i>_FORMATS=MJPG          the formats /dev/video<i> offers (YUYV,MJPG)
//   EMULATED_WEBCAM<i>_BUSY_MS=<ms>          open() fails with EBUSY for this long after the
//                                            first attempt (another program holds it)
//   EMULATED_WEBCAM<i>_FIRST_FRAME_MS=<ms>   every stream's first frame comes this late
//   EMULATED_WEBCAM<i>_UNPLUG_MS=<ms>        unplugged this long after its first stream started
//   EMULATED_WEBCAM<i>_REPLUG_MS=<ms>        plugged in again this long after the unplug
//   EMULATED_WEBCAM<i>_PLUG_MS=<ms>          absent until this long after the first look at it
//   EMULATED_WEBCAMS_PORTS=<p0>,<p1>,...     the USB port of each node in turn: /dev/video<i>
//                                            hangs on port usb-0000:00:14.0-<p_i> (bus_info, and
//                                            the node's device in sysfs), e.g. 4,3,2,1 for ports in
//                                            the reverse order of the nodes (1,2,3,4)
//   EMULATED_WEBCAM<i>_NAME=<card>           the name (card) /dev/video<i> reports, e.g. the same
//                                            for two webcams of one model (Emulated Webcam <i>)
//   EMULATED_WEBCAM<i>_FREEZE_MS=<ms>        delivers no frame from this long after its first
//                                            stream started: the descriptor stays open and
//                                            answers, every stream (a reopened one too) waits
//   EMULATED_WEBCAM<i>_THAW_MS=<ms>          frames come again this long after the freeze
//   EMULATED_WEBCAMS_REPEAT=<n>              every webcam shows its first n frames over and over,
//                                            each JPEG made once: a benchmark's webcams then cost
//                                            the process as little as real ones (0: never repeat)
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace emulated {

constexpr int kNodes = 4;

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

struct FrameSize {
  int width;
  int height;
};

struct WebcamConfig {
  bool exists = true;
  std::vector<uint32_t> formats;  // V4L2 fourccs, in the order VIDIOC_ENUM_FMT lists them
  long busyMs = 0;
  long firstFrameMs = 0;
  long unplugMs = -1;  // never
  long replugMs = -1;  // never
  long plugMs = 0;
  std::string name;  // VIDIOC_QUERYCAP's card
  std::string port;  // the USB port path below the controller, "1" .. "4"
  long freezeMs = -1;  // never
  long thawMs = -1;    // never
};

struct Config {
  WebcamConfig webcams[kNodes];
  double rawStreams = -1;  // unlimited
  long repeatFrames = 0;   // never
};

const Config& TheConfig();

// The sizes every webcam offers, and the frame rates of a size in a format, fastest first.
const std::vector<FrameSize>& FrameSizes();
std::vector<int> FrameRates(uint32_t fourcc, const FrameSize& size);

}  // namespace emulated
