#include "webcam_node.h"

#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "webcam_config.h"
#include "webcam_picture.h"

namespace emulated {

namespace {

constexpr long kVgaRawBytesPerSecond = 640L * 480 * 2 * 30;
constexpr unsigned kMaxBuffers = 32;
constexpr char kController[] = "0000:00:14.0";  // every webcam hangs on one xHCI controller

struct Control {
  uint32_t id;
  const char* name;
  int min, max, def;
};
constexpr Control kControls[] = {{V4L2_CID_BRIGHTNESS, "Brightness", -64, 64, 0},
                                 {V4L2_CID_CONTRAST, "Contrast", 0, 64, 32},
                                 {V4L2_CID_SATURATION, "Saturation", 0, 128, 64},
                                 {V4L2_CID_HUE, "Hue", -40, 40, 0}};
constexpr int kControlCount = int(sizeof kControls / sizeof kControls[0]);

// What stays with the webcam itself, whoever opens it.
struct Webcam {
  std::mutex mutex;
  std::optional<Clock::time_point> firstLook;    // absence and busy times count from here
  std::optional<Clock::time_point> firstStream;  // the unplug time counts from here
  int controls[kControlCount] = {0, 32, 64, 0};
};

Webcam& WebcamOf(int node) {
  static Webcam webcams[kNodes];
  return webcams[node];
}

// Between its freeze and its thaw the webcam delivers no frame, on whichever descriptor streams:
// it hangs as a webcam whose firmware stalls, open and answering.
bool Frozen(int node) {
  const WebcamConfig& config = TheConfig().webcams[node];
  if (config.freezeMs < 0) return false;
  Webcam& w = WebcamOf(node);
  std::lock_guard lock(w.mutex);
  if (!w.firstStream) return false;
  const auto frozen = *w.firstStream + Ms(config.freezeMs);
  const auto now = Clock::now();
  return now >= frozen && (config.thawMs < 0 || now < frozen + Ms(config.thawMs));
}

Clock::time_point FirstLook(int node) {
  Webcam& w = WebcamOf(node);
  std::lock_guard lock(w.mutex);
  if (!w.firstLook) w.firstLook = Clock::now();
  return *w.firstLook;
}

// The raw bandwidth that running streams hold on the one USB controller all webcams share.
std::mutex bandwidthMutex;
long bandwidthUsed = 0;

bool ReserveBandwidth(long bytesPerSecond) {
  const double rooms = TheConfig().rawStreams;
  std::lock_guard lock(bandwidthMutex);
  if (rooms >= 0 && bandwidthUsed + bytesPerSecond > rooms * kVgaRawBytesPerSecond) return false;
  bandwidthUsed += bytesPerSecond;
  return true;
}

void ReleaseBandwidth(long bytesPerSecond) {
  std::lock_guard lock(bandwidthMutex);
  bandwidthUsed -= bytesPerSecond;
}

size_t ImageSize(int width, int height) { return size_t(width) * height * 2; }

bool Offers(int node, uint32_t fourcc) {
  const auto& f = TheConfig().webcams[node].formats;
  return std::find(f.begin(), f.end(), fourcc) != f.end();
}

enum class BufferState { Dequeued, Queued, Done };

struct Buffer {
  BufferState state = BufferState::Dequeued;
  uint32_t bytesused = 0;
  uint32_t sequence = 0;
  timeval timestamp{};
};

// One open file of a node, shared by the descriptors dup()ed from it.
class OpenFile {
 public:
  OpenFile(int node, int events) : node_(node), events_(events) {
    const auto& formats = TheConfig().webcams[node].formats;
    fourcc_ = Offers(node, V4L2_PIX_FMT_YUYV) || formats.empty() ? V4L2_PIX_FMT_YUYV : formats.front();
  }
  ~OpenFile() {
    streamOff();
    freeBuffers();
    ::close(events_);
  }

  int ioctl(unsigned long request, void* arg);
  void* map(void* addr, size_t length, int prot, int flags, off_t offset);

 private:
  int querycap(v4l2_capability& cap) const;
  int enumFormat(v4l2_fmtdesc& desc) const;
  int enumSizes(v4l2_frmsizeenum& e) const;
  int enumIntervals(v4l2_frmivalenum& e) const;
  void fill(v4l2_format& f, uint32_t fourcc, int width, int height) const;
  int tryFormat(v4l2_format& f, bool set);
  int streamParm(v4l2_streamparm& p, bool set);
  int queryControl(v4l2_queryctrl& q) const;
  int control(v4l2_control& c, bool set);
  int requestBuffers(v4l2_requestbuffers& r);
  void describe(uint32_t index, v4l2_buffer& b) const;
  int queryBuffer(v4l2_buffer& b);
  int queueBuffer(v4l2_buffer& b);
  int dequeueBuffer(v4l2_buffer& b);
  int streamOn();
  void streamOff();
  void freeBuffers();
  void produce();
  void vanish();
  bool ownsBuffers() const { return !buffers_.empty(); }

  const int node_;
  const int events_;  // our own copy of the eventfd the application polls
  uint32_t fourcc_;
  int width_ = 640, height_ = 480, fps_ = 30;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Buffer> buffers_;
  size_t length_ = 0;
  int memory_ = -1;  // memfd holding every buffer, one after the other
  uint8_t* pixels_ = nullptr;
  std::deque<uint32_t> queued_, done_;
  bool streaming_ = false;
  bool stopping_ = false;
  bool gone_ = false;
  long bandwidth_ = 0;
  uint32_t sequence_ = 0;
  std::thread producer_;
};

int OpenFile::querycap(v4l2_capability& cap) const {
  std::memset(&cap, 0, sizeof cap);
  std::snprintf(reinterpret_cast<char*>(cap.driver), sizeof cap.driver, "uvcvideo");
  const WebcamConfig& config = TheConfig().webcams[node_];
  std::snprintf(reinterpret_cast<char*>(cap.card), sizeof cap.card, "%s", config.name.c_str());
  std::snprintf(reinterpret_cast<char*>(cap.bus_info), sizeof cap.bus_info, "usb-%s-%s", kController,
                config.port.c_str());
  cap.version = (6 << 16) | (1 << 8);
  cap.device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
  cap.capabilities = cap.device_caps | V4L2_CAP_META_CAPTURE | V4L2_CAP_DEVICE_CAPS;
  return 0;
}

int OpenFile::enumFormat(v4l2_fmtdesc& desc) const {
  const auto& formats = TheConfig().webcams[node_].formats;
  if (desc.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || desc.index >= formats.size()) return -EINVAL;
  const uint32_t index = desc.index;
  std::memset(&desc, 0, sizeof desc);
  desc.index = index;
  desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  desc.pixelformat = formats[index];
  const bool jpeg = desc.pixelformat == V4L2_PIX_FMT_MJPEG;
  desc.flags = jpeg ? V4L2_FMT_FLAG_COMPRESSED : 0;
  std::snprintf(reinterpret_cast<char*>(desc.description), sizeof desc.description, "%s",
                jpeg ? "Motion-JPEG" : "YUYV 4:2:2");
  return 0;
}

int OpenFile::enumSizes(v4l2_frmsizeenum& e) const {
  if (!Offers(node_, e.pixel_format) || e.index >= FrameSizes().size()) return -EINVAL;
  e.type = V4L2_FRMSIZE_TYPE_DISCRETE;
  e.discrete.width = FrameSizes()[e.index].width;
  e.discrete.height = FrameSizes()[e.index].height;
  return 0;
}

int OpenFile::enumIntervals(v4l2_frmivalenum& e) const {
  if (!Offers(node_, e.pixel_format)) return -EINVAL;
  for (const FrameSize& s : FrameSizes())
    if (int(e.width) == s.width && int(e.height) == s.height) {
      const std::vector<int> rates = FrameRates(e.pixel_format, s);
      if (e.index >= rates.size()) return -EINVAL;
      e.type = V4L2_FRMIVAL_TYPE_DISCRETE;
      e.discrete = {1, uint32_t(rates[e.index])};
      return 0;
    }
  return -EINVAL;
}

void OpenFile::fill(v4l2_format& f, uint32_t fourcc, int width, int height) const {
  std::memset(&f.fmt.pix, 0, sizeof f.fmt.pix);
  f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  v4l2_pix_format& p = f.fmt.pix;
  p.pixelformat = fourcc;
  p.width = width;
  p.height = height;
  p.field = V4L2_FIELD_NONE;
  p.bytesperline = fourcc == V4L2_PIX_FMT_YUYV ? width * 2 : 0;
  p.sizeimage = ImageSize(width, height);
  p.colorspace = V4L2_COLORSPACE_SRGB;
}

int OpenFile::tryFormat(v4l2_format& f, bool set) {
  if (f.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
  const auto& formats = TheConfig().webcams[node_].formats;
  const uint32_t fourcc = Offers(node_, f.fmt.pix.pixelformat) ? f.fmt.pix.pixelformat : formats.front();
  // The nearest size the webcam has, as uvcvideo picks it.
  FrameSize best = FrameSizes().front();
  long bestDistance = -1;
  for (const FrameSize& s : FrameSizes()) {
    const long d = std::labs(long(s.width) - long(f.fmt.pix.width)) + std::labs(long(s.height) - long(f.fmt.pix.height));
    if (bestDistance < 0 || d < bestDistance) best = s, bestDistance = d;
  }
  fill(f, fourcc, best.width, best.height);
  if (!set) return 0;
  std::lock_guard lock(mutex_);
  if (streaming_ || ownsBuffers()) return -EBUSY;
  fourcc_ = fourcc, width_ = best.width, height_ = best.height;
  const std::vector<int> rates = FrameRates(fourcc_, best);
  if (std::find(rates.begin(), rates.end(), fps_) == rates.end()) fps_ = rates.front();
  return 0;
}

int OpenFile::streamParm(v4l2_streamparm& p, bool set) {
  if (p.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
  std::lock_guard lock(mutex_);
  if (set) {
    if (streaming_) return -EBUSY;
    const v4l2_fract asked = p.parm.capture.timeperframe;
    const double wanted = asked.numerator ? double(asked.denominator) / asked.numerator : 1000.0;
    const std::vector<int> rates = FrameRates(fourcc_, {width_, height_});
    int best = rates.front();
    for (int r : rates)
      if (std::abs(r - wanted) < std::abs(best - wanted)) best = r;
    fps_ = best;
  }
  std::memset(&p.parm, 0, sizeof p.parm);
  p.parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
  p.parm.capture.timeperframe = {1, uint32_t(fps_)};
  return 0;
}

int OpenFile::queryControl(v4l2_queryctrl& q) const {
  const bool next = q.id & V4L2_CTRL_FLAG_NEXT_CTRL;
  const uint32_t id = q.id & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
  for (const Control& c : kControls)
    if (next ? c.id > id : c.id == id) {
      std::memset(&q, 0, sizeof q);
      q.id = c.id;
      q.type = V4L2_CTRL_TYPE_INTEGER;
      std::snprintf(reinterpret_cast<char*>(q.name), sizeof q.name, "%s", c.name);
      q.minimum = c.min, q.maximum = c.max, q.step = 1, q.default_value = c.def;
      return 0;
    }
  return -EINVAL;
}

int OpenFile::control(v4l2_control& c, bool set) {
  for (int i = 0; i < kControlCount; ++i)
    if (kControls[i].id == c.id) {
      Webcam& w = WebcamOf(node_);
      std::lock_guard lock(w.mutex);
      if (set) w.controls[i] = std::clamp<int>(c.value, kControls[i].min, kControls[i].max);
      c.value = w.controls[i];
      return 0;
    }
  return -EINVAL;
}

int OpenFile::requestBuffers(v4l2_requestbuffers& r) {
  if (r.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || r.memory != V4L2_MEMORY_MMAP) return -EINVAL;
  std::lock_guard lock(mutex_);
  if (streaming_) return -EBUSY;
  freeBuffers();
  r.capabilities = V4L2_BUF_CAP_SUPPORTS_MMAP;
  std::memset(r.reserved, 0, sizeof r.reserved);
  if (r.count == 0) return 0;
  r.count = std::min(r.count, kMaxBuffers);
  length_ = (ImageSize(width_, height_) + 4095) & ~size_t(4095);
  memory_ = memfd_create("emulated-webcam", MFD_CLOEXEC);
  if (memory_ < 0 || ftruncate(memory_, off_t(length_ * r.count)) != 0) return -ENOMEM;
  void* p = mmap(nullptr, length_ * r.count, PROT_READ | PROT_WRITE, MAP_SHARED, memory_, 0);
  if (p == MAP_FAILED) return -ENOMEM;
  pixels_ = static_cast<uint8_t*>(p);
  buffers_.assign(r.count, Buffer{});
  return 0;
}

void OpenFile::freeBuffers() {
  if (pixels_) munmap(pixels_, length_ * buffers_.size());
  if (memory_ >= 0) ::close(memory_);
  pixels_ = nullptr;
  memory_ = -1;
  buffers_.clear();
  queued_.clear();
  done_.clear();
}

void OpenFile::describe(uint32_t index, v4l2_buffer& b) const {
  const Buffer& buffer = buffers_[index];
  std::memset(&b, 0, sizeof b);
  b.index = index;
  b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  b.memory = V4L2_MEMORY_MMAP;
  b.length = uint32_t(length_);
  b.m.offset = uint32_t(index * length_);
  b.field = V4L2_FIELD_NONE;
  b.flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC | V4L2_BUF_FLAG_TSTAMP_SRC_SOE;
  if (buffer.state == BufferState::Queued) b.flags |= V4L2_BUF_FLAG_QUEUED;
  if (buffer.state == BufferState::Done) b.flags |= V4L2_BUF_FLAG_DONE;
  b.bytesused = buffer.bytesused;
  b.sequence = buffer.sequence;
  b.timestamp = buffer.timestamp;
}

int OpenFile::queryBuffer(v4l2_buffer& b) {
  std::lock_guard lock(mutex_);
  if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b.index >= buffers_.size()) return -EINVAL;
  describe(b.index, b);
  return 0;
}

int OpenFile::queueBuffer(v4l2_buffer& b) {
  std::lock_guard lock(mutex_);
  if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b.memory != V4L2_MEMORY_MMAP || b.index >= buffers_.size())
    return -EINVAL;
  if (buffers_[b.index].state != BufferState::Dequeued) return -EINVAL;
  buffers_[b.index].state = BufferState::Queued;
  queued_.push_back(b.index);
  describe(b.index, b);
  return 0;
}

int OpenFile::dequeueBuffer(v4l2_buffer& b) {
  std::unique_lock lock(mutex_);
  if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
  changed_.wait(lock, [&] { return !done_.empty() || gone_ || !streaming_; });
  if (gone_) return -ENODEV;
  if (done_.empty()) return -EINVAL;
  const uint32_t index = done_.front();
  done_.pop_front();
  uint64_t count;
  if (::read(events_, &count, sizeof count) < 0) { /* the count only wakes poll() */
  }
  buffers_[index].state = BufferState::Dequeued;
  describe(index, b);
  return 0;
}

int OpenFile::streamOn() {
  std::lock_guard lock(mutex_);
  if (streaming_) return 0;
  if (buffers_.empty()) return -EINVAL;
  if (fourcc_ == V4L2_PIX_FMT_YUYV) {
    const long need = long(ImageSize(width_, height_)) * fps_;
    if (!ReserveBandwidth(need)) return -ENOSPC;
    bandwidth_ = need;
  }
  {
    Webcam& w = WebcamOf(node_);
    std::lock_guard webcamLock(w.mutex);
    if (!w.firstStream) w.firstStream = Clock::now();
  }
  streaming_ = true;
  stopping_ = false;
  producer_ = std::thread([this] { produce(); });
  return 0;
}

void OpenFile::streamOff() {
  std::thread producer;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    producer = std::move(producer_);
  }
  changed_.notify_all();
  if (producer.joinable()) producer.join();
  std::lock_guard lock(mutex_);
  if (bandwidth_) ReleaseBandwidth(bandwidth_);
  bandwidth_ = 0;
  streaming_ = false;
  queued_.clear();
  done_.clear();
  for (Buffer& b : buffers_) b.state = BufferState::Dequeued;
  if (!gone_) {
    uint64_t count;
    while (::read(events_, &count, sizeof count) > 0) {
    }
  }
  changed_.notify_all();
}

void OpenFile::vanish() {
  gone_ = true;
  const uint64_t one = 1;
  if (::write(events_, &one, sizeof one) < 0) { /* poll() is readable already */
  }
  changed_.notify_all();
}

void OpenFile::produce() {
  std::unique_lock lock(mutex_);
  const auto period = std::chrono::nanoseconds(1000000000LL / fps_);
  auto next = Clock::now() + Ms(TheConfig().webcams[node_].firstFrameMs);
  while (!stopping_) {
    if (changed_.wait_until(lock, next, [&] { return stopping_; })) break;
    if (!NodePresent(node_)) {
      vanish();
      break;
    }
    if (Frozen(node_)) {
      next += period;
      continue;
    }
    const uint32_t sequence = sequence_++;
    if (!queued_.empty()) {
      const uint32_t index = queued_.front();
      queued_.pop_front();
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      uint8_t* pixels = pixels_ + index * length_;
      const uint32_t fourcc = fourcc_;
      const int width = width_, height = height_;
      lock.unlock();  // drawing takes time; the buffer is ours until it is done
      const size_t used = DrawFrame(fourcc, width, height, node_, sequence, pixels, length_);
      lock.lock();
      Buffer& b = buffers_[index];
      b.state = BufferState::Done;
      b.bytesused = uint32_t(used);
      b.sequence = sequence;
      b.timestamp = {now.tv_sec, now.tv_nsec / 1000};
      done_.push_back(index);
      const uint64_t one = 1;
      if (::write(events_, &one, sizeof one) < 0) {
      }
      changed_.notify_all();
    }
    next += period;
    if (Clock::now() > next + period) next = Clock::now();  // a late frame is dropped, not caught up
  }
}

int OpenFile::ioctl(unsigned long request, void* arg) {
  {
    // A node that went away fails every call on the descriptors still open, even once it is back.
    const bool present = NodePresent(node_);
    std::lock_guard lock(mutex_);
    if (!present && !gone_) vanish();
    if (gone_) return -ENODEV;
  }
  switch (request) {
    case VIDIOC_QUERYCAP: return querycap(*static_cast<v4l2_capability*>(arg));
    case VIDIOC_ENUM_FMT: return enumFormat(*static_cast<v4l2_fmtdesc*>(arg));
    case VIDIOC_ENUM_FRAMESIZES: return enumSizes(*static_cast<v4l2_frmsizeenum*>(arg));
    case VIDIOC_ENUM_FRAMEINTERVALS: return enumIntervals(*static_cast<v4l2_frmivalenum*>(arg));
    case VIDIOC_G_FMT: {
      auto& f = *static_cast<v4l2_format*>(arg);
      if (f.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
      std::lock_guard lock(mutex_);
      fill(f, fourcc_, width_, height_);
      return 0;
    }
    case VIDIOC_TRY_FMT: return tryFormat(*static_cast<v4l2_format*>(arg), false);
    case VIDIOC_S_FMT: return tryFormat(*static_cast<v4l2_format*>(arg), true);
    case VIDIOC_G_PARM: return streamParm(*static_cast<v4l2_streamparm*>(arg), false);
    case VIDIOC_S_PARM: return streamParm(*static_cast<v4l2_streamparm*>(arg), true);
    case VIDIOC_ENUMINPUT: {
      auto& in = *static_cast<v4l2_input*>(arg);
      if (in.index != 0) return -EINVAL;
      std::memset(&in, 0, sizeof in);
      std::snprintf(reinterpret_cast<char*>(in.name), sizeof in.name, "Camera 1");
      in.type = V4L2_INPUT_TYPE_CAMERA;
      return 0;
    }
    case VIDIOC_G_INPUT: *static_cast<int*>(arg) = 0; return 0;
    case VIDIOC_S_INPUT: return *static_cast<int*>(arg) == 0 ? 0 : -EINVAL;
    case VIDIOC_QUERYCTRL: return queryControl(*static_cast<v4l2_queryctrl*>(arg));
    case VIDIOC_G_CTRL: return control(*static_cast<v4l2_control*>(arg), false);
    case VIDIOC_S_CTRL: return control(*static_cast<v4l2_control*>(arg), true);
    case VIDIOC_CROPCAP: {
      auto& c = *static_cast<v4l2_cropcap*>(arg);
      if (c.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
      std::lock_guard lock(mutex_);
      c.bounds = c.defrect = {0, 0, uint32_t(width_), uint32_t(height_)};
      c.pixelaspect = {1, 1};
      return 0;
    }
    case VIDIOC_SUBSCRIBE_EVENT:
      return static_cast<v4l2_event_subscription*>(arg)->type == V4L2_EVENT_CTRL ? 0 : -EINVAL;
    case VIDIOC_UNSUBSCRIBE_EVENT: return 0;
    case VIDIOC_DQEVENT: return -ENOENT;
    case VIDIOC_REQBUFS: return requestBuffers(*static_cast<v4l2_requestbuffers*>(arg));
    case VIDIOC_QUERYBUF: return queryBuffer(*static_cast<v4l2_buffer*>(arg));
    case VIDIOC_QBUF: return queueBuffer(*static_cast<v4l2_buffer*>(arg));
    case VIDIOC_DQBUF: return dequeueBuffer(*static_cast<v4l2_buffer*>(arg));
    case VIDIOC_STREAMON:
      return *static_cast<int*>(arg) == V4L2_BUF_TYPE_VIDEO_CAPTURE ? streamOn() : -EINVAL;
    case VIDIOC_STREAMOFF:
      if (*static_cast<int*>(arg) != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
      streamOff();
      return 0;
    default: return -ENOTTY;  // standards, tuners, selection, DMABUF export: none on a webcam here
  }
}

void* OpenFile::map(void* addr, size_t length, int prot, int flags, off_t offset) {
  std::lock_guard lock(mutex_);
  if (gone_) return errno = ENODEV, MAP_FAILED;
  if (memory_ < 0 || length_ == 0 || offset % length_ != 0 || size_t(offset) / length_ >= buffers_.size() ||
      length > length_)
    return errno = EINVAL, MAP_FAILED;
  return mmap(addr, length, prot, flags, memory_, offset);
}

std::mutex filesMutex;

std::map<int, std::shared_ptr<OpenFile>>& Files() {
  static auto* files = new std::map<int, std::shared_ptr<OpenFile>>;  // outlives every exit path
  return *files;
}

std::shared_ptr<OpenFile> FileOf(int fd) {
  std::lock_guard lock(filesMutex);
  auto it = Files().find(fd);
  return it == Files().end() ? nullptr : it->second;
}

}  // namespace

int NodeOfPath(const char* path) {
  if (!path || std::strncmp(path, "/dev/video", 10) != 0) return -1;
  const char n = path[10];
  return n >= '0' && n < '0' + kNodes && path[11] == '\0' ? n - '0' : -1;
}

int NodeOfSysfsDevice(const char* path) {
  static const char prefix[] = "/sys/class/video4linux/video";
  constexpr size_t n = sizeof prefix - 1;
  if (!path || std::strncmp(path, prefix, n) != 0) return -1;
  const char c = path[n];
  return c >= '0' && c < '0' + kNodes && std::strcmp(path + n + 1, "/device") == 0 ? c - '0' : -1;
}

std::string SysfsDevicePath(int node) {
  // The camera's interface 0, on its port below the controller's root hub.
  const std::string& port = TheConfig().webcams[node].port;
  return std::string("/sys/devices/pci0000:00/") + kController + "/usb1/1-" + port + "/1-" + port + ":1.0";
}

bool NodePresent(int node) {
  const WebcamConfig& config = TheConfig().webcams[node];
  if (!config.exists) return false;
  const auto firstLook = FirstLook(node);
  const auto now = Clock::now();
  if (now < firstLook + Ms(config.plugMs)) return false;
  Webcam& w = WebcamOf(node);
  std::lock_guard lock(w.mutex);
  if (config.unplugMs < 0 || !w.firstStream) return true;
  const auto unplugged = *w.firstStream + Ms(config.unplugMs);
  return now < unplugged || (config.replugMs >= 0 && now >= unplugged + Ms(config.replugMs));
}

int OpenNode(int node) {
  if (!NodePresent(node)) return -ENOENT;
  const auto firstLook = FirstLook(node);
  if (Clock::now() < firstLook + Ms(TheConfig().webcams[node].busyMs)) return -EBUSY;
  const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE);
  if (fd < 0) return -errno;
  const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    const int e = errno;
    ::close(fd);
    return -e;
  }
  std::lock_guard lock(filesMutex);
  Files()[fd] = std::make_shared<OpenFile>(node, own);
  return fd;
}

bool IsNodeFd(int fd) { return FileOf(fd) != nullptr; }

void NodeFdCopied(int fd, int copy) {
  std::lock_guard lock(filesMutex);
  auto it = Files().find(fd);
  if (it != Files().end()) Files()[copy] = it->second;
}

void NodeFdClosed(int fd) {
  std::shared_ptr<OpenFile> last;  // destroyed outside the lock: it joins its producer
  std::lock_guard lock(filesMutex);
  auto it = Files().find(fd);
  if (it == Files().end()) return;
  last = std::move(it->second);
  Files().erase(it);
}

int NodeIoctl(int fd, unsigned long request, void* arg) {
  std::shared_ptr<OpenFile> file = FileOf(fd);
  return file ? file->ioctl(request, arg) : -EBADF;
}

void* NodeMmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
  std::shared_ptr<OpenFile> file = FileOf(fd);
  if (!file) return errno = EBADF, MAP_FAILED;
  return file->map(addr, length, prot, flags, offset);
}

}  // namespace emulated
