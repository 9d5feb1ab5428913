#include "capture/device.h"

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "capture/feeds/bitmap.h"
#include "capture/cameras/catalog.h"
#include "capture/dialogs.h"
#include "capture/engine.h"
#include "capture/failures.h"
#include "capture/feeds/feed.h"
#include "capture/feeds/time_stamp.h"
#include "capture/feeds/view.h"
#include "capture/recorder/recording.h"
#include "capture/resumed_file_name.h"
#include "os/files/native_path.h"
#include "os/log/log_categories.h"
#include "os/process/system_clock.h"
#include "os/process/time_scale.h"
#include "storage/recording_name.h"
#include "storage/logged_path.h"

#include <gst/gst.h>

namespace vidmora {

namespace {

// The one capture driver lists every camera; its number is 1.
constexpr int kCameraDriver = 1;
constexpr int kLastDriver = 11;
constexpr int kCameraPollMs = 1000;  // how often a slot without a camera looks for one
// A segment resumed after its camera came back ends this much before the segment's own end, so
// that the slot's rotation finds it ended and starts the next one on time.
constexpr std::chrono::milliseconds kResumedEndMargin{100};

// `file` when it is free, else the first free "<name>_2.avi", "<name>_3.avi"... as the recordings
// name a second file of the same time.
std::string FreeName(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::exists(NativePath(file), ec)) return file;
  for (int n = 2;; ++n) {
    std::string candidate = NumberedName(file, n);
    if (!std::filesystem::exists(NativePath(candidate), ec)) return candidate;
  }
}
// How long a capture waits for a microphone it has just opened to deliver its first sound.
constexpr int kMicrophoneStartMs = 1000;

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

CameraDevice::CameraDevice(QWidget& control, CaptureEngine& engine, int slot)
    : engine_(engine), view_(new CameraView(control)), slot_(slot) {
  limit_.setSingleShot(true);
  limit_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&limit_, &QTimer::timeout, &context_, [this] { endCaptureAtLimit(); });
  waitCamera_.setInterval(kCameraPollMs);
  QObject::connect(&waitCamera_, &QTimer::timeout, &context_, [this] { bindPluggedCamera(); });
  view_->onMousePress = [this](Qt::MouseButton button) {
    if (capture_ && ((button == Qt::LeftButton && settings_.abortLeftMouse) ||
                     (button == Qt::RightButton && settings_.abortRightMouse)))
      endCapture();
  };
}

CameraDevice::~CameraDevice() {
  *alive_ = false;
  limit_.stop();
  stopWaitingForCamera();
  // Each recording completes its file before it goes, waiting a bounded time. Their ends come
  // before the event loop could report them: the log hears of them here, once the files are
  // complete, so that it counts the last frames too.
  if (capture_) capture_->finishNow();
  for (const auto& r : finishing_)
    if (!r->closed()) r->finishNow();
  std::vector<std::pair<std::filesystem::path, long long>> ending;
  if (capture_) ending.emplace_back(capture_->file(), capture_->framesWritten());
  for (const auto& r : finishing_)
    if (!r->closed()) ending.emplace_back(r->file(), r->framesWritten());
  capture_.reset();
  finishing_.clear();
  for (const auto& [file, frames] : ending) logFinished(file, frames, settings_.microSecPerFrame, {});
  release();
  if (view_) delete view_.data();
}

void CameraDevice::logFinished(const std::filesystem::path& file, long long frames, long long periodUs,
                               const Failure& failure) const {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file, error);
  // The time a player shows: one frame period per picture written.
  qCInfo(lcCapture).noquote() << QStringLiteral("slot %1: recording finished: %2, %3 s, %4 frames, %5 bytes%6")
                                     .arg(slot_)
                                     .arg(QString::fromStdString(LoggedPath(file)))
                                     .arg(double(frames) * double(periodUs) / 1e6, 0, 'f', 1)
                                     .arg(frames)
                                     .arg(error ? QStringLiteral("?") : QString::number(bytes))
                                     .arg(failure ? QStringLiteral(", ended by: ") + QString::fromStdString(FailureText(failure))
                                                  : QString());
}

bool CameraDevice::fail(const Failure& failure, bool showOnPicture) {
  failure_ = failure;
  // What the user is shown on the picture is a failure worth the log: once, not at every retry.
  if (showOnPicture && failure != failureLogged_)
    qCWarning(lcCapture).noquote() << QStringLiteral("slot %1:").arg(slot_)
                                   << QString::fromStdString(FailureText(failure));
  if (showOnPicture) failureLogged_ = failure;
  if (showOnPicture && view_) view_->setFailure(failure);
  return false;
}

void CameraDevice::reportSoon(Event event) {
  QMetaObject::invokeMethod(&context_, [this, event] { report(event); }, Qt::QueuedConnection);
}

bool CameraDevice::SelectSource(int n) {
  onlyThisCamera_ = false;
  return selectSource(n);
}

DeviceChoices CameraDevice::choices() const {
  DeviceChoices kept{cameraId_, {}, compression_.key()};
  if (auto chosen = modes_.find(cameraId_); chosen != modes_.end()) kept.format = chosen->second.key();
  return kept;
}

bool CameraDevice::RestoreChoices(const DeviceChoices& kept) {
  // What does not read is said and left as a fresh binding has it: the slot still records.
  if (auto compression = Compression::FromKey(kept.compression)) compression_ = *compression;
  else qCWarning(lcCapture).noquote() << QStringLiteral("slot %1: the kept compressor \"%2\" does not read: %3 is used")
                                             .arg(slot_).arg(QString::fromStdString(kept.compression))
                                             .arg(QString::fromUtf8(Compression::Name(compression_.kind)));
  if (!kept.camera.empty()) {
    if (auto mode = CameraMode::FromKey(kept.format)) modes_[kept.camera] = *mode;
    else if (!kept.format.empty())
      qCWarning(lcCapture).noquote() << QStringLiteral("slot %1: the kept format \"%2\" does not read: the camera's own is used")
                                            .arg(slot_).arg(QString::fromStdString(kept.format));
    cameraId_ = kept.camera;
  }
  onlyThisCamera_ = !kept.camera.empty();
  return selectSource(kCameraDriver);
}

// A camera for a new binding: the one shown before, else the first that no device shows yet. A
// slot restored from an earlier run waits for its own camera instead.
std::string CameraDevice::cameraFor(const std::vector<Camera>& cameras) const {
  for (const Camera& c : cameras)
    if (c.id == cameraId_) return c.id;
  if (onlyThisCamera_) return {};
  for (const Camera& c : cameras)
    if (engine_.feeds().viewersOf(c.id) == 0) return c.id;
  return cameras.empty() ? std::string() : cameras.front().id;
}

bool CameraDevice::selectSource(int n) {
  if (!view_ || n < 1 || n > kLastDriver) return fail({Failure::BadSource});
  if (!engine_.ready()) {
    // The window is not held up for the cameras: the request is noted and the camera bound as
    // soon as they are known. Whatever needs the binding before that waits for it (settle).
    release();
    pendingSource_ = n;
    engine_.whenReady(&context_, [this] { bindPending(); });
    return true;
  }
  engine_.catchUp();  // a slot that asked earlier takes its camera first
  return bindSource(n);
}

void CameraDevice::settle() {
  if (!pendingSource_) return;
  engine_.waitUntilReady();
  engine_.catchUp();  // binds this device, after those that asked before it
}

void CameraDevice::bindPending() {
  if (!pendingSource_) return;
  const int n = std::exchange(pendingSource_, 0);
  if (bindSource(n) && previewWhenBound_) SetPreview(true, -1);
}

int CameraDevice::source() const {
  const_cast<CameraDevice*>(this)->settle();
  return source_;
}

std::string CameraDevice::failureText() const {
  const_cast<CameraDevice*>(this)->settle();
  return FailureText(failure_);
}

bool CameraDevice::bindSource(int n) {
  release();
  std::vector<Camera> cameras = n == kCameraDriver ? engine_.cameras().list() : std::vector<Camera>{};
  if (cameras.empty() || !bind(cameraFor(cameras))) {
    // The camera driver without a camera: the slot says so and takes the first one plugged in.
    if (n != kCameraDriver) return fail({Failure::NoCamera});
    waitCamera_.start();
    return fail({Failure::NoCamera}, true);
  }
  view_->setScaled(true);
  source_ = n;
  return true;
}

void CameraDevice::bindPluggedCamera() {
  std::vector<Camera> cameras = engine_.cameras().list();
  if (cameras.empty() || !bind(cameraFor(cameras))) return;
  waitCamera_.stop();
  view_->setScaled(true);
  source_ = kCameraDriver;
  if (view_->failure().kind == Failure::NoCamera) view_->setFailure({});
  qCInfo(lcCapture) << "a camera was plugged in:" << cameraId_.c_str();
  if (previewWhenBound_) SetPreview(true, -1);
}

bool CameraDevice::bind(const std::string& cameraId) {
  auto camera = engine_.cameras().find(cameraId);
  if (!camera) return false;  // unplugged in the meantime
  cameraId_ = cameraId;
  auto chosen = modes_.find(cameraId);
  feed_ = engine_.feeds().acquire(cameraId, CameraMaker(engine_.cameras(), cameraId),
                                  chosen != modes_.end() ? chosen->second : camera->defaultMode, true);
  if (chosen != modes_.end()) feed_->setMode(chosen->second);
  feed_->setFallbacks(camera->modes);
  feed_->watchForFreezes(camera->canFreeze);
  ++feed_->viewers;
  if (view_) view_->display(feed_);
  if (waitingForCamera_) waitForCamera();  // the waiting capture goes on with this camera
  return true;
}

void CameraDevice::release() {
  waitCamera_.stop();
  if (feed_ && returnWatch_) feed_->unwatchReturn(std::exchange(returnWatch_, 0));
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
  settle();
  if (!view_ || !feed_) return fail({Failure::NoDialog});
  std::vector<Camera> cameras = engine_.cameras().list();
  std::vector<std::string> names;
  int current = -1, unshown = -1;
  for (const Camera& c : cameras) {
    if (c.id == cameraId_) current = int(names.size());
    const int others = engine_.feeds().viewersOf(c.id) - (c.id == cameraId_ ? 1 : 0);
    if (unshown < 0 && others == 0) unshown = int(names.size());
    names.push_back(c.name);
  }
  if (names.empty()) return fail({Failure::NoCamera});
  // The camera shown now, so that OK without a change keeps it; else the first no device shows.
  int chosen = current >= 0 ? current : std::max(unshown, 0);
  auto alive = alive_;
  const bool accepted = RunSourceDialog(view_, names, chosen, [this, alive]() -> Owned<GstElement> {
    return *alive && feed_ ? feed_->imageControls() : nullptr;
  });
  if (!*alive) return false;  // the device went away while its dialog was open
  if (accepted) onlyThisCamera_ = false;  // the user has chosen
  if (accepted && feed_ && chosen >= 0 && chosen < int(cameras.size()) && cameras[chosen].id != cameraId_) {
    const bool preview = preview_;
    release();
    bind(cameras[chosen].id);
    SetPreview(preview, -1);
  }
  return true;
}

bool CameraDevice::ShowFormatDialog() {
  settle();
  auto camera = feed_ ? engine_.cameras().find(cameraId_) : std::nullopt;
  if (!view_ || !camera) return fail({Failure::NoDialog});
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
  if (!view_) return fail({Failure::NoWindow});
  if (rateMs != -1) previewRateMs_ = rateMs;
  previewWhenBound_ = on;  // for a camera plugged in later
  if (pendingSource_) return true;  // and for the one being bound
  if (!feed_) return fail({Failure::NoCamera});
  preview_ = on;
  view_->setPreview(on, previewRateMs_);
  return true;
}

bool CameraDevice::StartCapture(const CaptureRequest& request) {
  if (!view_) return fail({Failure::NoWindow}, true);
  settle();  // a recording started at once records the camera being bound
  if (!request.file.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(NativePath(request.file).parent_path(), ec))
      return fail({Failure::CannotCreate}, true);
    captureFile_ = request.file;
  }
  if (!request.useDefaults) settings_.apply(request);
  stopWaitingForCamera();  // a new segment replaces one waiting for its camera
  return startStreaming();
}

bool CameraDevice::startStreaming() {
  // A capture at its time limit is only finishing its file, even when its limit timer has not
  // fired yet (a busy GUI thread, or the slot's rotation tick came first): it ends at its limit
  // and the next segment starts, so that no segment is skipped.
  if (capture_ && capture_->reachedLimit()) endCaptureAtLimit();
  // Refused, not shown: the running capture goes on untouched.
  if (capture_) return fail({Failure::CaptureRunning});
  if (!feed_ || feed_->lost()) return fail({feed_ && feed_->frozen() ? Failure::CameraFrozen : Failure::NoCamera}, true);
  if (captureFile_.empty()) return fail({Failure::CannotCreate}, true);
  if (settings_.microSecPerFrame <= 0) return fail({Failure::RecorderError, "frame period"}, true);
  if (settings_.confirmFirst && !takeOverNs_) {  // a file that follows a full one goes on unasked
    auto alive = alive_;
    const bool ok = RunConfirmCaptureDialog(view_);
    if (!*alive) return false;
    if (!ok) return fail({Failure::Cancelled});
    if (capture_) return fail({Failure::CaptureRunning});
    if (!feed_) return fail({Failure::NoCamera}, true);
  }
  if (auto chosen = modes_.find(cameraId_); chosen != modes_.end()) feed_->setMode(chosen->second);

  const auto now = std::chrono::steady_clock::now();
  long long limitMs = settings_.limitEnabled ? ScaledMilliseconds(settings_.timeLimit * 1000LL) : -1;
  if (resuming_ && segmentEnds_ != std::chrono::steady_clock::time_point::max())
    limitMs = std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(segmentEnds_ - kResumedEndMargin - now).count());
  CameraRecording::Settings recording{NativePath(captureFile_), settings_.microSecPerFrame,
                                      limitMs < 0 ? -1 : limitMs * 1000000LL, compression_};
  recording.startNs = takeOverNs_;
  recording.timeStamp = engine_.timeStamp();
  // Events name their recording, so a late event from an older file cannot end a newer capture.
  auto which = std::make_shared<CameraRecording*>(nullptr);
  CameraRecording::Events events;
  events.stopped = [this, which](const Failure& failure) { retire(*which, failure); };
  events.full = [this, which](unsigned long long endNs) { goOnInNewFile(*which, endNs); };
  events.closed = [this, which, period = settings_.microSecPerFrame](const Failure& failure) {
    logFinished((*which)->file(), (*which)->framesWritten(), period, failure);
    retire(*which, failure);
    forget(*which);
  };
  Failure failure;
  capture_ = CameraRecording::Start(recording, feed_, settings_.captureAudio ? openMicrophone() : nullptr,
                                    std::move(events), engine_.recordings(), failure);
  if (!capture_) return fail(failure, true);
  *which = capture_.get();
  view_->setFailure({});
  failureLogged_ = {};
  qCInfo(lcCapture).noquote() << QStringLiteral("slot %1: recording started: %2")
                                     .arg(slot_)
                                     .arg(QString::fromStdString(recording.file.string()));
  if (limitMs >= 0) limit_.start(int(limitMs));
  if (!resuming_) {
    segmentFile_ = captureFile_;
    segmentEnds_ = limitMs >= 0 ? now + std::chrono::milliseconds(limitMs) : std::chrono::steady_clock::time_point::max();
  }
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

void CameraDevice::retire(CameraRecording* recording, const Failure& failure) {
  const bool running = recording && capture_.get() == recording;
  if (running) endCapture();
  if (failure) fail(failure, true);
  if (!running || !failure) return;
  // A lost or frozen camera's segment waits for it; the handlers hear of any other failure (disk
  // full, an encoder's or the file's error) and decide on a retry.
  if (failure.kind == Failure::CameraLost || failure.kind == Failure::CameraFrozen) {
    waitForCamera();
    reportSoon(Event::CameraLost);
  } else {
    reportSoon(Event::CaptureFailed);
  }
}

void CameraDevice::waitForCamera() {
  waitingForCamera_ = true;
  if (!feed_ || returnWatch_) return;
  returnWatch_ = feed_->watchReturn([this] { cameraBack(); });
  if (!feed_->lost()) cameraBack();  // a camera bound meanwhile, or back before the watch
}

void CameraDevice::stopWaitingForCamera() {
  waitingForCamera_ = false;
  if (feed_ && returnWatch_) feed_->unwatchReturn(returnWatch_);
  returnWatch_ = 0;
}

void CameraDevice::cameraBack() {
  if (!waitingForCamera_) return;
  // Past the segment's end the slot's rotation starts the next one: nothing is left to go on with.
  if (std::chrono::steady_clock::now() + kResumedEndMargin >= segmentEnds_) {
    stopWaitingForCamera();
    return;
  }
  reportSoon(Event::CameraBack);
}

bool CameraDevice::ResumeCapture() {
  if (!waitingForCamera_) return true;
  if (capture_ || !feed_ || std::chrono::steady_clock::now() + kResumedEndMargin >= segmentEnds_) {
    stopWaitingForCamera();  // recording again, or the slot's rotation starts the next segment
    return true;
  }
  if (feed_->lost()) return true;  // gone again: its return is awaited
  const std::string interrupted = captureFile_;
  captureFile_ = nextFileName();
  resuming_ = true;
  const bool resumed = startStreaming();
  resuming_ = false;
  if (!resumed) {
    captureFile_ = interrupted;
    return false;
  }
  stopWaitingForCamera();
  qCInfo(lcCapture).noquote() << QStringLiteral("slot %1: camera back: the recording goes on in %2")
                                     .arg(slot_)
                                     .arg(QString::fromStdString(NativePath(captureFile_).string()));
  return true;
}

std::string CameraDevice::nextFileName() const {
  // Named as every recording is, by its own start: the file tells when its pictures begin.
  const std::string next = ResumedFileName(segmentFile_, slot_, SystemClock().Now());
  std::error_code ec;
  std::filesystem::create_directories(NativePath(next).parent_path(), ec);  // a new day's folder
  if (ec)
    qCWarning(lcCapture).noquote() << QStringLiteral("slot %1: cannot make the folder of %2: %3")
                                          .arg(slot_)
                                          .arg(QString::fromStdString(NativePath(next).string()))
                                          .arg(QString::fromStdString(ec.message()));
  return FreeName(next);
}

void CameraDevice::goOnInNewFile(CameraRecording* full, unsigned long long fromNs) {
  if (!full || capture_.get() != full) return;  // ended meanwhile
  endCapture();
  // Past the segment's end the slot's rotation starts the next one.
  if (std::chrono::steady_clock::now() + kResumedEndMargin >= segmentEnds_) return;
  const std::string previous = captureFile_;
  captureFile_ = nextFileName();
  resuming_ = true;
  takeOverNs_ = fromNs;
  const bool started = startStreaming();
  resuming_ = false;
  takeOverNs_ = 0;
  if (!started) {
    captureFile_ = previous;
    reportSoon(Event::CaptureFailed);  // the handlers retry as after any failure
    return;
  }
  qCInfo(lcCapture).noquote() << QStringLiteral("slot %1: %2 is full: the recording goes on in %3")
                                     .arg(slot_)
                                     .arg(QString::fromStdString(full->file().string()))
                                     .arg(QString::fromStdString(NativePath(captureFile_).string()));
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
  settle();
  if (!view_) return fail({Failure::NoWindow});
  unsigned long long capturedNs = GST_CLOCK_TIME_NONE;
  Owned<GstSample> frame = feed_ ? feed_->latestSample(capturedNs) : nullptr;
  if (!frame) return failSnapshot({Failure::NoFrame});
  if (engine_.timeStamp()) {
    const unsigned long long wallNs =
        capturedNs != GST_CLOCK_TIME_NONE ? WallClockOfCapture(capturedNs) : (unsigned long long)g_get_real_time() * 1000;
    // A picture without its stamp is still the picture the user asked for: it is saved as it is.
    if (Owned<GstSample> stamped = StampedFrame(frame.get(), wallNs))
      frame = std::move(stamped);
    else
      qCWarning(lcCapture) << "slot" << slot_ << ": the snapshot is saved without its time stamp";
  }
  if (!SaveFrameAsBitmap(frame.get(), NativePath(file))) return failSnapshot({Failure::CannotSave});
  qCInfo(lcCapture).noquote() << QStringLiteral("slot %1: snapshot written: %2")
                                     .arg(slot_)
                                     .arg(QString::fromStdString(NativePath(file).string()));
  // A saved picture takes back only a snapshot's own complaint; a recording's stays.
  if (view_->failure().ofSnapshot()) view_->setFailure(failureBeforeSnapshot_);
  return true;
}

bool CameraDevice::failSnapshot(const Failure& failure) {
  // The user pressed 拍照 and looks at the picture: the reason goes there, as for recordings. What
  // it covers comes back once a snapshot succeeds, unless a capture start has cleared it.
  if (!view_->failure().ofSnapshot()) failureBeforeSnapshot_ = view_->failure();
  return fail(failure, true);
}

bool CameraDevice::AbortCapture() {
  if (!view_) return fail({Failure::NoWindow});
  stopWaitingForCamera();
  endCapture();
  return true;
}

}  // namespace vidmora
