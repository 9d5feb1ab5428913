#include "capture/feeds/feed.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/colorbalance.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "capture/gst/gst_init.h"
#include "capture/gst/gst_log.h"
#include "os/log/log_categories.h"
#include "os/process/time_scale.h"

namespace vidmora {

namespace {

constexpr int kRetryMs = 500;
// However short the time scale makes the freeze time, a camera's frames are never this far apart
// while it works: a loaded machine must not take a slow frame for a frozen camera.
constexpr int kLeastFrozenMs = 1000;
constexpr const char* kFrozenReason = "frozen picture";

int FrozenAfterMs() { return std::max(kLeastFrozenMs, ScaledMilliseconds(LiveFeed::kFrozenAfterMs)); }

long long SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Everything behind the source; the mode's caps pin the camera to the chosen mode. `decode` turns
// the JPEG frames of a fallback mode into the raw frames the chosen mode promised.
std::string Tail(const CameraMode& mode, bool preview, bool decode) {
  if (!preview) return "appsink name=frames sync=false max-buffers=16 drop=true";
  std::string tail =
      std::string("capsfilter name=mode ! ") + (decode ? "jpegdec ! " : "") + "tee name=t"
      // The frames go to the recordings on the camera's own thread: handing them on only queues
      // them in each recording's source, which never blocks.
      " t. ! appsink name=frames sync=false max-buffers=4 drop=true"
      " t. ! queue name=preview_in leaky=downstream max-size-buffers=1 max-size-bytes=0 max-size-time=0 ! ";
  // Frames reach this branch only at the paint rate (a probe on preview_in drops the others), and
  // are scaled down before their colours are converted: a quarter of the pixels to convert. The
  // preview's sink does not wait for a first picture, which never comes while no one paints.
  if (mode.cameraFormat() == CameraFormat::Jpeg && !decode) tail += "jpegdec ! ";
  tail += "videoscale ! video/x-raw,width=" + std::to_string(LiveFeed::kPreviewWidth) +
          ",height=" + std::to_string(LiveFeed::kPreviewHeight) +
          ",pixel-aspect-ratio=1/1 ! videoconvert ! video/x-raw,format=BGRx"
          " ! appsink name=preview sync=false async=false max-buffers=1 drop=true";
  return tail;
}

}  // namespace

std::shared_ptr<LiveFeed> LiveFeed::Open(const std::string& id, Maker maker, const CameraMode& mode, bool preview) {
  EnsureGstreamer();
  std::shared_ptr<LiveFeed> feed(new LiveFeed(id, std::move(maker), mode, preview));
  feed->open();
  return feed;
}

LiveFeed::LiveFeed(std::string id, Maker maker, CameraMode mode, bool preview)
    : id_(std::move(id)), maker_(std::move(maker)), mode_(mode), streaming_(std::move(mode)), preview_(preview) {
  retry_.setInterval(kRetryMs);
  QObject::connect(&retry_, &QTimer::timeout, &gui_, [this] { retry(); });
  // Checked a few times per freeze time: a freeze is noticed at most a fifth of it late.
  freezeWatch_.setInterval(std::max(1, FrozenAfterMs() / 5));
  QObject::connect(&freezeWatch_, &QTimer::timeout, &gui_, [this] { checkFreeze(); });
}

LiveFeed::~LiveFeed() { close(); }

void LiveFeed::open() {
  close();
  GstElement* source = maker_(streaming_);  // floating: the pipeline takes it
  if (!source) {  // not plugged in (yet)
    lost_ = true;
    held_ = false;
    openFailed({});
    retry_.start();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    opening_ = true;
  }
  streamed_ = false;
  const bool decode =
      streaming_.cameraFormat() == CameraFormat::Jpeg && mode_.cameraFormat() == CameraFormat::Raw;
  const std::string description = Tail(streaming_, preview_, decode);
  ErrorOut error;
  GstElement* tail = gst_parse_bin_from_description(description.c_str(), TRUE, error.out());  // floating
  std::string refusal;
  if (error) refusal = id_ + ": feed pipeline " + description + " : " + error.message();
  pipeline_ = Own(gst_pipeline_new(nullptr));
  // Every pipeline runs on the monotonic system clock, so a camera's and a microphone's capture
  // times can be compared in a recording.
  gst_pipeline_use_clock(GST_PIPELINE(pipeline_.get()), Own(gst_system_clock_obtain()).get());
  gst_bin_add(GST_BIN(pipeline_.get()), source);
  if (tail) gst_bin_add(GST_BIN(pipeline_.get()), tail);
  if (Owned<GstElement> filter = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "mode"))) {
    Owned<GstCaps> caps(streaming_.caps());
    g_object_set(filter.get(), "caps", caps.get(), nullptr);
  }
  bus_.watch(pipeline_.get(), [this](GstMessage* message) { onBusMessage(message); }, id_.c_str());

  auto connect = [this](const char* name, GstFlowReturn (*fn)(GstAppSink*, gpointer)) {
    Owned<GstElement> sink = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), name));
    if (!sink) return;
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = fn;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink.get()), &callbacks, this, nullptr);
  };
  connect("frames", [](GstAppSink* s, gpointer self) {
    static_cast<LiveFeed*>(self)->onFrame(s);
    return GST_FLOW_OK;
  });
  connect("preview", [](GstAppSink* s, gpointer self) {
    static_cast<LiveFeed*>(self)->onPreview(s);
    return GST_FLOW_OK;
  });

  gate_.reset();
  if (Owned<GstElement> queue = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "preview_in")))
    gst_pad_add_probe(
        Own(gst_element_get_static_pad(queue.get(), "sink")).get(), GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo* info, gpointer self) {
          return static_cast<LiveFeed*>(self)->previewWanted(GST_PAD_PROBE_INFO_BUFFER(info)) ? GST_PAD_PROBE_OK
                                                                                               : GST_PAD_PROBE_DROP;
        },
        this, nullptr);

  const bool linked = tail && gst_element_link(source, tail);
  if (tail && !linked) refusal = id_ + ": the source does not link to the feed";
  if (!linked || !ChangeState(pipeline_.get(), GST_STATE_PLAYING, id_.c_str(), refusal)) {
    openFailed(std::move(refusal));
    close();
    lost_ = true;
    retry_.start();
    return;
  }
  opened();
  // A frozen camera opens without a fault: it is back only once its frames come (firstFrame).
  if (frozen_) return;
  const bool back = lost_.exchange(false);
  retry_.stop();
  qCDebug(lcCapture) << id_.c_str() << "is open" << (preview_ ? streaming_.text().c_str() : "");
  if (!back) return;
  auto watchers = returnWatchers_;  // a watcher may stop watching while it is told
  for (auto& [id, onBack] : watchers) onBack();
}

void LiveFeed::openFailed(std::string refusal) {
  std::vector<std::string> reports;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    opening_ = false;
    reports.swap(openReports_);
    error.swap(openError_);
  }
  if (!refusal.empty()) reports.push_back(std::move(refusal));
  // The error's own text names the cause and reads the same at every try, where the reports name
  // the elements by a number that grows with each try.
  const std::string reason = !error.empty()     ? error
                             : !reports.empty() ? "it does not start"
                                                : "no such camera";
  const RepeatingFailure::Change change = openFailure_.failed(reason);
  if (change.ended) qCInfo(lcCapture).noquote() << QString::fromStdString(id_ + ": " + EndedText(*change.ended));
  if (!change.starts) return;
  for (const std::string& line : reports) qCWarning(lcCapture).noquote() << QString::fromStdString(line);
  qCWarning(lcCapture).noquote() << QString::fromStdString(id_ + ": cannot open: " + reason) << "- tried again every"
                                 << kRetryMs << "ms, said again when it opens";
}

void LiveFeed::opened() {
  std::lock_guard lock(mutex_);
  opening_ = false;  // the reports wait on for the first frame, or a failure before it
}

void LiveFeed::firstFrame() {
  std::vector<std::string> reports;
  {
    std::lock_guard lock(mutex_);
    reports.swap(openReports_);
    openError_.clear();
  }
  for (const std::string& line : reports) qCWarning(lcCapture).noquote() << QString::fromStdString(line);
  if (const auto ended = openFailure_.succeeded())
    qCInfo(lcCapture).noquote() << QString::fromStdString(id_ + ": open after " + EndedText(*ended));
  if (!pipeline_ || !streamed_) return;  // closed (and maybe reopened) since that frame
  if (frozen_) thawed();
  if (watchFreezes_) freezeWatch_.start();
}

void LiveFeed::retry() {
  if (frozen_) {
    if (streamed_) return;          // its frames came: firstFrame is on its way
    freeze_.failed(kFrozenReason);  // one more reopen, counted for the line said at the end
    // What an opening that delivered nothing reported is not kept for days of reopens.
    std::lock_guard lock(mutex_);
    openReports_.clear();
    openError_.clear();
  }
  open();
}

void LiveFeed::watchForFreezes(bool on) {
  watchFreezes_ = on;
  if (!on) freezeWatch_.stop();
  else if (pipeline_ && streamed_ && !lost_) freezeWatch_.start();
}

void LiveFeed::checkFreeze() {
  if (!pipeline_ || lost_ || !streamed_) return;
  if (SteadyNs() - lastFrameNs_ >= FrozenAfterMs() * 1000000LL) froze();
}

void LiveFeed::froze() {
  const int ms = FrozenAfterMs();
  const QString seconds = QString::number(ms / 1000.0);
  if (freeze_.failed(kFrozenReason).starts)
    qCWarning(lcCapture).noquote() << QString::fromStdString(id_ + ": " + kFrozenReason + ":") << "no frame for"
                                   << seconds << "s although the camera is open - reopened every" << seconds
                                   << "s, said again when its pictures come";
  close();
  streamed_ = false;
  frozen_ = true;  // before the listeners hear of it: a recording ends at its last picture
  lost_ = true;
  tellLost();
  retry_.setInterval(ms);
  retry_.start();
}

void LiveFeed::thawed() {
  frozen_ = false;
  if (const auto ended = freeze_.succeeded())
    qCInfo(lcCapture).noquote() << QString::fromStdString(id_ + ": pictures again after " + EndedText(*ended));
  retry_.stop();
  retry_.setInterval(kRetryMs);
  lost_ = false;
  auto watchers = returnWatchers_;  // a watcher may stop watching while it is told
  for (auto& [id, onBack] : watchers) onBack();
}

int LiveFeed::watchReturn(std::function<void()> onBack) {
  returnWatchers_[nextReturnWatcher_] = std::move(onBack);
  return nextReturnWatcher_++;
}

void LiveFeed::unwatchReturn(int id) { returnWatchers_.erase(id); }

void LiveFeed::close() {
  freezeWatch_.stop();
  if (!pipeline_) return;
  // Joins the streaming threads: no frame or bus callback runs after this.
  ChangeState(pipeline_.get(), GST_STATE_NULL, id_.c_str());
  bus_.stop();
  pipeline_.reset();
}

bool LiveFeed::setMode(const CameraMode& mode) {
  if (mode == mode_) return true;
  if (hasListeners()) return false;
  mode_ = mode;
  streaming_ = mode;
  fallbacks_.clear();
  fallbacksTaken_ = false;
  {
    std::lock_guard lock(mutex_);
    latest_.reset();
  }
  open();
  return true;
}

void LiveFeed::onBusMessage(GstMessage* message) {
  BusReport report = DescribeBusMessage(message, id_.c_str());
  if (report.line.empty()) return;
  {
    // Until the source has streamed, the outcome decides whether the reports are said: a source
    // that fails at every retry (held, or refusing every mode) says them once.
    std::unique_lock lock(mutex_);
    if (opening_ || !streamed_) {
      openReports_.push_back(report.line);
      if (openError_.empty()) openError_ = report.error;
    } else {
      lock.unlock();
      qCWarning(lcCapture).noquote() << QString::fromStdString(report.line);
    }
  }
  if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ERROR) return;
  const std::string text = std::move(report.error);
  GError* rawError = nullptr;
  gchar* rawDebug = nullptr;
  gst_message_parse_error(message, &rawError, &rawDebug);
  Owned<GError> error(rawError);
  Owned<gchar> debug(rawDebug);
  // v4l2src says a device that another program holds could not be opened, with the system's
  // reason in its details.
  held_ = g_error_matches(error.get(), GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY) ||
          (g_error_matches(error.get(), GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ_WRITE) && debug &&
           std::strstr(debug.get(), g_strerror(EBUSY)));
  // v4l2src reports a STREAMON that fails for want of USB bandwidth (ENOSPC) as a buffer pool it
  // could not activate: a settings error, as for a mode the driver refuses.
  const bool modeRefused = g_error_matches(error.get(), GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_SETTINGS) ||
                           g_error_matches(error.get(), GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NO_SPACE_LEFT);
  QMetaObject::invokeMethod(&gui_, [this, text, modeRefused] { onError(text, modeRefused); }, Qt::QueuedConnection);
}

void LiveFeed::onError(const std::string& text, bool modeRefused) {
  if (!pipeline_ || lost_) return;
  // A camera that cannot start in its mode tries the next one at once; those waiting for its
  // frames keep waiting.
  if (modeRefused && !streamed_ && fallBack()) {
    {
      std::lock_guard lock(mutex_);  // said with the failure, or once it streams
      openReports_.push_back(id_ + " cannot stream in " + mode_.text() + " - tries " + streaming_.text());
    }
    open();
    return;
  }
  // A source that fails before its first frame fails again at every retry: said once, as a
  // failure to open. One that streamed and stops is lost, said every time.
  const bool streamed = streamed_;
  const std::string lostLine = id_ + " is lost: " + text + " - looking for it again";
  if (streamed) qCWarning(lcCapture).noquote() << QString::fromStdString(lostLine);
  close();
  lost_ = true;
  tellLost();
  if (!streamed) openFailed(lostLine);
  retry_.start();
}

void LiveFeed::tellLost() {
  std::vector<std::function<void()>> lost;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, l] : listeners_)
      if (l.onLost) lost.push_back(l.onLost);
  }
  for (auto& fn : lost) fn();
}

bool LiveFeed::fallBack() {
  if (!fallbacksTaken_) {
    fallbacks_ = FallbackModes(cameraModes_, mode_);
    fallbacksTaken_ = true;
  }
  if (fallbacks_.empty()) {
    // All tried: the next attempt starts over from the chosen mode.
    streaming_ = mode_;
    fallbacksTaken_ = false;
    return false;
  }
  streaming_ = fallbacks_.front();
  fallbacks_.erase(fallbacks_.begin());
  return true;
}

void LiveFeed::onFrame(GstAppSink* sink) {
  Owned<GstSample> sample(gst_app_sink_pull_sample(sink));
  if (!sample) return;
  lastFrameNs_ = SteadyNs();  // before streamed_: the freeze watch reads it once that is set
  if (!streamed_.exchange(true))
    QMetaObject::invokeMethod(&gui_, [this] { firstFrame(); }, Qt::QueuedConnection);
  held_ = false;
  ++framesDelivered_;
  GstBuffer* buffer = gst_sample_get_buffer(sample.get());
  unsigned long long captured = GST_CLOCK_TIME_NONE;
  if (buffer && GST_BUFFER_PTS_IS_VALID(buffer)) {
    GstClockTime running =
        gst_segment_to_running_time(gst_sample_get_segment(sample.get()), GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    if (GST_CLOCK_TIME_IS_VALID(running)) captured = running + gst_element_get_base_time(GST_ELEMENT(sink));
  }
  std::lock_guard lock(mutex_);
  latest_ = std::move(sample);
  latestCapturedNs_ = captured;
  if (captured != GST_CLOCK_TIME_NONE)
    for (auto& [id, l] : listeners_) l.onFrame(latest_.get(), captured);
  sampleArrived_.notify_all();
}

bool LiveFeed::previewWanted(GstBuffer* frame) {
  const long long pts = GST_BUFFER_PTS_IS_VALID(frame) ? (long long)GST_BUFFER_PTS(frame) : PaintRateGate::kUnknownTime;
  return gate_.pass(pts, paintPeriodNs_);
}

void LiveFeed::paintPreview(const void* viewer, int periodMs) {
  if (periodMs > 0)
    painters_[viewer] = periodMs;
  else
    painters_.erase(viewer);
  int fastest = 0;
  for (const auto& [who, ms] : painters_)
    if (fastest == 0 || ms < fastest) fastest = ms;
  paintPeriodNs_ = fastest * 1000000LL;
}

namespace {

// A preview frame mapped for as long as a picture paints from it.
struct MappedPreview {
  Owned<GstSample> sample;
  GstMapInfo map;
  static void Release(void* self) {
    auto* p = static_cast<MappedPreview*>(self);
    gst_buffer_unmap(gst_sample_get_buffer(p->sample.get()), &p->map);
    delete p;
  }
};

}  // namespace

void LiveFeed::onPreview(GstAppSink* sink) {
  Owned<GstSample> sample(gst_app_sink_pull_sample(sink));
  GstBuffer* buffer = sample ? gst_sample_get_buffer(sample.get()) : nullptr;
  if (!buffer) return;
  auto* held = new MappedPreview{std::move(sample), {}};  // the picture holds it from now on
  if (!gst_buffer_map(buffer, &held->map, GST_MAP_READ)) {
    delete held;
    return;
  }
  // BGRx in memory is Qt's RGB32 on a little-endian machine. The picture paints straight from the
  // converted frame, read-only, and lets it go with its last copy: no copy of every preview.
  QImage picture(static_cast<const uchar*>(held->map.data), kPreviewWidth, kPreviewHeight, kPreviewWidth * 4,
                 QImage::Format_RGB32, &MappedPreview::Release, held);
  std::lock_guard lock(mutex_);
  preview_picture_ = std::move(picture);
  ++previewSerial_;
  ++previewsMade_;
}

int LiveFeed::addListener(FrameListener onFrame, std::function<void()> onLost) {
  std::lock_guard lock(mutex_);
  listeners_[nextListener_] = {std::move(onFrame), std::move(onLost)};
  return nextListener_++;
}

void LiveFeed::removeListener(int id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

bool LiveFeed::hasListeners() const {
  std::lock_guard lock(mutex_);
  return !listeners_.empty();
}

Owned<GstSample> LiveFeed::latestSample() const {
  unsigned long long capturedNs = 0;
  return latestSample(capturedNs);
}

Owned<GstSample> LiveFeed::latestSample(unsigned long long& capturedNs) const {
  std::lock_guard lock(mutex_);
  capturedNs = latestCapturedNs_;
  return (latest_ && !lost_) ? Ref(latest_.get()) : nullptr;
}

bool LiveFeed::waitForFirstSample(int ms) const {
  std::unique_lock lock(mutex_);
  if (sampleArrived_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return latest_ != nullptr; })) return true;
  qCWarning(lcCapture) << id_.c_str() << "delivered nothing within" << ms << "ms";
  return false;
}

bool LiveFeed::takePreview(QImage& picture, unsigned long long& serial) const {
  std::lock_guard lock(mutex_);
  if (previewSerial_ == serial || preview_picture_.isNull()) return false;
  picture = preview_picture_;
  serial = previewSerial_;
  return true;
}

Owned<GstElement> LiveFeed::imageControls() const {
  if (!pipeline_) return nullptr;
  return Own(gst_bin_get_by_interface(GST_BIN(pipeline_.get()), GST_TYPE_COLOR_BALANCE));
}

}  // namespace vidmora
