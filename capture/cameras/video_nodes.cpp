#include "capture/cameras/video_nodes.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "os/log/log_categories.h"
#include "storage/repeating_failure.h"
#include "storage/unique_fd.h"

namespace vidmora {

namespace {

constexpr int kNodes = 64;  // as GStreamer's own probe without udev

bool IsCapture(const v4l2_capability& cap) {
  const unsigned caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  return (caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) && (caps & V4L2_CAP_STREAMING) &&
         !(caps & (V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_VIDEO_OUTPUT_MPLANE | V4L2_CAP_TOUCH));
}

template <size_t N>
std::string Field(const __u8 (&text)[N]) {
  const char* p = reinterpret_cast<const char*>(text);
  return std::string(p, strnlen(p, N));
}

// The nodes are probed at every look for cameras: a node that fails (another program holds it)
// is said once when it starts failing and once when it opens again. `failure` empty: it opened.
void SayProbe(const std::string& path, const std::string& failure) {
  static RepeatingFailures failures;
  if (failure.empty()) {
    if (const auto ended = failures.succeeded(path))
      qCInfo(lcCapture).noquote() << QString::fromStdString(path + " opens again: " + EndedText(*ended));
    return;
  }
  const RepeatingFailure::Change change = failures.failed(path, failure);
  if (change.ended) qCInfo(lcCapture).noquote() << QString::fromStdString(path + ": " + EndedText(*change.ended));
  if (change.starts)
    qCInfo(lcCapture).noquote() << QString::fromStdString(path + " " + failure) << "(said again when it opens)";
}

}  // namespace

std::vector<CameraFacts> ProbeVideoNodes(std::vector<std::string>& held) {
  std::vector<CameraFacts> nodes;
  for (int n = 0; n < kNodes; ++n) {
    const std::string path = "/dev/video" + std::to_string(n);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) continue;
    UniqueFd fd(open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
      const int error = errno;
      if (error == EBUSY) {
        held.push_back(path);
        nodes.push_back(CameraFacts{"v4l2", path, "", path});
      }
      SayProbe(path, std::string("cannot be opened: ") + std::strerror(error));
      continue;
    }
    v4l2_capability cap{};
    const bool asked = ioctl(fd.get(), VIDIOC_QUERYCAP, &cap) == 0;
    SayProbe(path, asked ? std::string() : std::string("answers no VIDIOC_QUERYCAP: ") + std::strerror(errno));
    fd.reset();  // closed before the next node is opened
    if (!asked || !IsCapture(cap)) continue;
    CameraFacts facts;
    facts.api = "v4l2";
    facts.name = Field(cap.card);
    facts.busInfo = Field(cap.bus_info);
    facts.node = path;
    nodes.push_back(std::move(facts));
  }
  return nodes;
}

}  // namespace vidmora
