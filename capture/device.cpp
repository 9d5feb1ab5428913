#include "capture/device.h"

#include <algorithm>
#include <filesystem>

#include "capture/bitmap.h"
#include "capture/catalog.h"
#include "capture/dialogs.h"
#include "capture/engine.h"
#include "capture/failures.h"
#include "capture/feed.h"
#include "capture/recording.h"
#include "capture/view.h"
#include "os/native_path.h"
#include "os/time_scale.h"

#include <gst/gst.h>

namespace vidmora {

namespace {

// The one capture driver lists every camera; its number is 1.
constexpr int kCameraDriver = 1;
constexpr int kLastDriver = 11;
// How long a capture waits for a microphone it has just opened to deliver its first sound.
constexpr int kMicrophoneStartMs = 1000;

// A camera for a new binding: the one shown before, else the first that no device shows yet.
std::string CameraFor(const std::vector<Camera>& cameras, const std::string& previous, const FeedRegistry& feeds) {
  for (const Camera& c : cameras)
    if (c.id == previous) return c.id;
  for (const Camera& c : cameras)
    if (feeds.viewersOf(c.id) == 0) return c.id;
  return cameras.front().id;
}

// Feeds outlive a device only inside the engine's lifetime, so the catalog is safe to hold here.
LiveFeed::Maker CameraMaker(const CameraCatalog& catalog, const std::string& id) {
  return [&catalog, id](const CameraMode& mode) -> GstElement* {
    auto camera = catalog.find(id);
    return camera ? camera->makeSource(mode) : nullptr;
  };
}

LiveFeed::Maker MicrophoneMaker(const CameraCatalog& catalog, const std::string& id) {
  return [&catalog, id](const CameraMode&) -> GstElement* {
    for (const Camera& c : catalog.list())
      if (c.microphoneId == id) return c.makeMicrophone();
    return nullptr;
  };
}

}  // namespace

void CaptureSettings::apply(const CaptureRequest& request) {
  microSecPerFrame = request.framePeriodMs * 1000LL;
  confirmFirst = request.confirmFirst;
  background = true;
  abortLeftMouse = request.leftButtonStops;
  abortRightMouse = request.rightButtonStops;
  limitEnabled = request.limitSeconds != -1;
  timeLimit = request.limitSeconds;
}

CameraDevice::CameraDevice(QWidget& control, CaptureEngine& engine)
    : engine_(engine), view_(new CameraView(control)) {
  limit_.setSingleShot(true);
  limit_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&limit_, &QTimer::timeout, &context_, [this] { endCaptureAtLimit(); });
  view_->onMousePress = [this](Qt::MouseButton button) {
    if (capture_ && ((button == Qt::LeftButton && settings_.abortLeftMouse) ||
                     (button == Qt::RightButton && settings_.abortRightMouse)))
      endCapture();
  };
}

CameraDevice::~CameraDevice() {
  *alive_ = false;
  limit_.stop();
  // Each recording completes its file before it goes, waiting a bounded time.
  capture_.reset();
  finishing_.clear();
  release();
  if (view_) delete view_.data();
}

bool CameraDevice::fail(const std::string& text, bool showOnPicture) {
  failure_ = text;
  if (showOnPicture && view_) view_->setFailure(text);
  return false;
}

bool CameraDevice::SelectSource(int n) {
  if (!view_ || n < 1 || n > kLastDriver) return fail(kFailureBadSource);
  release();
  std::vector<Camera> cameras = n == kCameraDriver ? engine_.cameras().list() : std::vector<Camera>{};
  if (cameras.empty()) return fail(kFailureNoCamera);
  if (!bind(CameraFor(cameras, cameraId_, engine_.feeds()))) return fail(kFailureNoCamera);
  view_->setScaled(true);
  source_ = n;
  return true;
}

bool CameraDevice::bind(const std::string& cameraId) {
  auto camera = engine_.cameras().find(cameraId);
  if (!camera) return false;  // unplugged in the meantime
  cameraId_ = cameraId;
  auto chosen = modes_.find(cameraId);
  feed_ = engine_.feeds().acquire(cameraId, CameraMaker(engine_.cameras(), cameraId),
                                  chosen != modes_.end() ? chosen->second : camera->defaultMode, true);
  if (chosen != modes_.end()) feed_->setMode(chosen->second);
  ++feed_->viewers;
  if (view_) view_->display(feed_);
  return true;
}

void CameraDevice::release() {
  // A running capture keeps its own hold on the camera and finishes on its own.
  if (feed_) --feed_->viewers;
  feed_ = nullptr;
  preview_ = false;
  if (view_) {
    view_->setPreview(false, -1);
    view_->display(nullptr);
  }
}

bool CameraDevice::ShowSourceDialog() {
  if (!view_ || !feed_) return fail(kFailureNoDialog);
  std::vector<Camera> cameras = engine_.cameras().list();
  std::vector<std::string> names;
  int current = -1, unshown = -1;
  for (const Camera& c : cameras) {
    if (c.id == cameraId_) current = int(names.size());
    const int others = engine_.feeds().viewersOf(c.id) - (c.id == cameraId_ ? 1 : 0);
    if (unshown < 0 && others == 0) unshown = int(names.size());
    names.push_back(c.name);
  }
  if (names.empty()) return fail(kFailureNoCamera);
  int chosen = unshown >= 0 ? unshown : std::max(current, 0);
  Owned<GstElement> controls = feed_->imageControls();
  auto alive = alive_;
  const bool accepted = RunSourceDialog(view_, names, chosen, controls.get());
  if (!*alive) return false;  // the device went away while its dialog was open
  if (accepted && feed_ && chosen >= 0 && chosen < int(cameras.size()) && cameras[chosen].id != cameraId_) {
    const bool preview = preview_;
    release();
    bind(cameras[chosen].id);
    SetPreview(preview, -1);
  }
  return true;
}

bool CameraDevice::ShowFormatDialog() {
  auto camera = feed_ ? engine_.cameras().find(cameraId_) : std::nullopt;
  if (!view_ || !camera) return fail(kFailureNoDialog);
  auto chosen = modes_.find(cameraId_);
  CameraMode mode = chosen != modes_.end() ? chosen->second : feed_->mode();
  auto alive = alive_;
  const bool accepted = RunFormatDialog(view_, camera->modes, mode);
  if (!*alive) return false;
  if (accepted) {
    modes_[camera->id] = mode;
    // While a recording takes this camera's frames, the new format waits for the next capture.
    if (feed_ && feed_->id() == camera->id) feed_->setMode(mode);
  }
  return true;
}

bool CameraDevice::ShowCompressionDialog() {
  auto alive = alive_;
  Compression chosen = compression_;
  const bool accepted = RunCompressionDialog(view_, chosen);
  if (!*alive) return false;
  if (accepted) compression_ = chosen;
  return true;
}

bool CameraDevice::SetPreview(bool on, int rateMs) {
  if (!view_) return fail(kFailureNoWindow);
  if (rateMs != -1) previewRateMs_ = rateMs;
  if (!feed_) return fail(kFailureNoCamera);
  preview_ = on;
  view_->setPreview(on, previewRateMs_);
  return true;
}

bool CameraDevice::StartCapture(bool useDefaults, const std::string& file, int framePeriodMs, bool confirmFirst,
                                bool leftButtonStops, bool rightButtonStops, int limitSeconds) {
  return startCapture({.useDefaults = useDefaults,
                       .file = file,
                       .framePeriodMs = framePeriodMs,
                       .confirmFirst = confirmFirst,
                       .leftButtonStops = leftButtonStops,
                       .rightButtonStops = rightButtonStops,
                       .limitSeconds = limitSeconds});
}

bool CameraDevice::startCapture(const CaptureRequest& request) {
  if (!view_) return fail(kFailureNoWindow, true);
  if (!request.file.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(NativePath(request.file).parent_path(), ec))
      return fail(kFailureCannotCreate, true);
    captureFile_ = request.file;
  }
  if (!request.useDefaults) settings_.apply(request);
  return startStreaming();
}

bool CameraDevice::startStreaming() {
  // A capture at its time limit is only finishing its file, even when its limit timer has not
  // fired yet (a busy GUI thread, or the slot's rotation tick came first): it ends at its limit
  // and the next segment starts, so that no segment is skipped.
  if (capture_ && capture_->reachedLimit()) endCaptureAtLimit();
  // Refused, not shown: the running capture goes on untouched.
  if (capture_) return fail(kFailureCaptureRunning);
  if (!feed_ || feed_->lost()) return fail(kFailureNoCamera, true);
  if (captureFile_.empty()) return fail(kFailureCannotCreate, true);
  if (settings_.microSecPerFrame <= 0) return fail(kFailureRecorder + std::string("frame period"), true);
  if (settings_.confirmFirst) {
    auto alive = alive_;
    const bool ok = RunConfirmCaptureDialog(view_);
    if (!*alive) return false;
    if (!ok) return fail(kFailureCancelled);
    if (capture_) return fail(kFailureCaptureRunning);
    if (!feed_) return fail(kFailureNoCamera, true);
  }
  if (auto chosen = modes_.find(cameraId_); chosen != modes_.end()) feed_->setMode(chosen->second);

  const long long limitMs = settings_.limitEnabled ? ScaledMilliseconds(settings_.timeLimit * 1000LL) : -1;
  CameraRecording::Settings recording{NativePath(captureFile_), settings_.microSecPerFrame,
                                      limitMs < 0 ? -1 : limitMs * 1000000LL, compression_};
  // Events name their recording, so a late event from an older file cannot end a newer capture.
  auto which = std::make_shared<CameraRecording*>(nullptr);
  CameraRecording::Events events;
  events.stopped = [this, which](const RecordingFailure& failure) { retire(*which, failure); };
  events.closed = [this, which](const RecordingFailure& failure) {
    retire(*which, failure);
    forget(*which);
  };
  RecordingFailure failure;
  capture_ = CameraRecording::Start(recording, feed_, settings_.captureAudio ? openMicrophone() : nullptr,
                                    std::move(events), engine_.recordings(), failure);
  if (!capture_) return fail(FailureText(failure), true);
  *which = capture_.get();
  view_->setFailure({});
  if (limitMs >= 0) limit_.start(int(limitMs));
  return true;
}

std::shared_ptr<LiveFeed> CameraDevice::openMicrophone() {
  // Only recordings hold the microphone: it opens for a capture and closes with the last recording
  // of it that completes its file. A segment that follows another finds it still open.
  auto camera = engine_.cameras().find(cameraId_);
  if (!camera || camera->microphoneId.empty()) return nullptr;
  auto microphone = engine_.feeds().acquire(camera->microphoneId,
                                            MicrophoneMaker(engine_.cameras(), camera->microphoneId), {}, false);
  // The file's sound format comes from the first sound: a capture stopped before any came would
  // leave a file that does not play. A microphone that stays silent is left out of this capture.
  return microphone->waitForFirstSample(kMicrophoneStartMs) ? microphone : nullptr;
}

bool CameraDevice::capturing() const { return capture_ && !capture_->reachedLimit(); }

void CameraDevice::endCapture() {
  if (!capture_) return;
  limit_.stop();
  capture_->stop();
  finishing_.push_back(std::move(capture_));
}

void CameraDevice::endCaptureAtLimit() {
  if (capture_) capture_->stopAtLimit();
  endCapture();
}

void CameraDevice::retire(CameraRecording* recording, const RecordingFailure& failure) {
  if (capture_.get() == recording) endCapture();
  if (failure) fail(FailureText(failure), true);
}

void CameraDevice::forget(CameraRecording* recording) {
  // Deleted later: the recording is still inside its own event when it reports.
  QMetaObject::invokeMethod(
      &context_,
      [this, recording] {
        auto it = std::find_if(finishing_.begin(), finishing_.end(), [&](auto& r) { return r.get() == recording; });
        if (it != finishing_.end()) finishing_.erase(it);
      },
      Qt::QueuedConnection);
}

bool CameraDevice::SaveFrame(const std::string& file) {
  if (!view_) return fail(kFailureNoWindow);
  Owned<GstSample> frame = feed_ ? feed_->latestSample() : nullptr;
  if (!frame) return failSnapshot(kFailureNoFrame);
  if (!SaveFrameAsBitmap(frame.get(), NativePath(file))) return failSnapshot(kFailureCannotSave);
  // A saved picture takes back only a snapshot's own complaint; a recording's stays.
  if (ShowsSnapshotFailure(view_->failureShown())) view_->setFailure(failureBeforeSnapshot_);
  return true;
}

bool CameraDevice::failSnapshot(const std::string& text) {
  // The user pressed 拍照 and looks at the picture: the reason goes there, as for recordings. What
  // it covers comes back once a snapshot succeeds, unless a capture start has cleared it.
  if (!ShowsSnapshotFailure(view_->failureShown())) failureBeforeSnapshot_ = view_->failureShown();
  return fail(text, true);
}

bool CameraDevice::AbortCapture() {
  if (!view_) return fail(kFailureNoWindow);
  endCapture();
  return true;
}

}  // namespace vidmora
