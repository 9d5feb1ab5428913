#include "capture/recorder/recording.h"

#include <gst/app/gstappsrc.h>
#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <numeric>

#include "capture/feeds/feed.h"
#include "capture/feeds/time_stamp.h"
#include "capture/gst/gst_init.h"
#include "capture/gst/gst_log.h"
#include "capture/recorder/encoder_times.h"
#include "capture/recorder/recording_pipeline.h"
#include "capture/recorder/running_recordings.h"
#include "os/files/file_io.h"
#include "os/log/log_categories.h"
#include "storage/avi_fourcc.h"
#include "storage/logged_path.h"
#include "storage/repeating_failure.h"

namespace vidmora {

namespace {

constexpr auto kCloseWait = std::chrono::seconds(5);

unsigned long long Now() {
  return gst_clock_get_time(Own(gst_system_clock_obtain()).get());
}

// A slot that cannot start retries every few seconds, each time under a new name: the reason is
// said once, not at every retry, until it changes or a recording starts, so that a night of
// retries cannot push the rest of the log out of its rotation. Starts run on the GUI thread.
RepeatingFailure& StartFailure() {
  static RepeatingFailure failure;
  return failure;
}
bool FirstTimeSaid(const std::string& reason) {
  const RepeatingFailure::Change change = StartFailure().failed(reason);
  if (change.ended) qCInfo(lcCapture).noquote() << QString::fromStdString(EndedText(*change.ended));
  return change.starts;
}

}  // namespace

std::unique_ptr<CameraRecording> CameraRecording::Start(const Settings& settings, std::shared_ptr<LiveFeed> camera,
                                                        std::shared_ptr<LiveFeed> microphone, Events events,
                                                        RunningRecordings& running, Failure& failure) {
  EnsureGstreamer();
  if (!camera || camera->lost()) {
    failure = {Failure::NoCamera, {}};
    return nullptr;
  }
  UniqueFd fd(CreateNewFile(settings.file));
  if (!fd) {
    const int error = errno;
    if (FirstTimeSaid("recordings cannot be created in " + LoggedPath(settings.file.parent_path()) + ": " +
                      std::strerror(error)))
      qCWarning(lcCapture).noquote() << "cannot create" << QString::fromStdString(LoggedPath(settings.file)) << ":" << std::strerror(error)
                           << "(said once while it lasts)";
    failure = {error == EEXIST ? Failure::FileExists : Failure::CannotCreate, std::strerror(error)};
    return nullptr;
  }
  if (FreeBytes(fd.get()) < 2 * DiskReserve::kMarginBytes) {
    if (FirstTimeSaid("too little room on the disk of " + LoggedPath(settings.file.parent_path())))
      qCWarning(lcCapture).noquote() << "too little room on the disk for" << QString::fromStdString(LoggedPath(settings.file)) << "(said once while it lasts)";
    fd.reset();
    ::unlink(settings.file.c_str());
    failure = {Failure::DiskFull, {}};
    running.roomRanOut();  // loop recording may make room before the next try
    return nullptr;
  }
  if (microphone && microphone->lost()) microphone = nullptr;
  std::unique_ptr<CameraRecording> r(new CameraRecording(settings, std::move(camera), std::move(microphone),
                                                         std::move(events), running, std::move(fd)));
  if (!r->journal_.created())
    qCWarning(lcCapture) << "cannot mark" << settings.file.c_str() << "as in progress:" << std::strerror(errno);
  if (!r->build(failure)) {
    r->journal_.finished();
    r->closed_ = true;  // nothing to finalise: no frame was taken
    r.reset();          // closes the pipeline and the descriptor
    ::unlink(settings.file.c_str());
    return nullptr;
  }
  running.add(r.get());
  if (const auto ended = StartFailure().succeeded())
    qCInfo(lcCapture).noquote() << "a recording starts again after:" << QString::fromStdString(EndedText(*ended));
  qCDebug(lcCapture) << "recording into" << settings.file.c_str();
  return r;
}

CameraRecording::CameraRecording(Settings settings, std::shared_ptr<LiveFeed> camera,
                                 std::shared_ptr<LiveFeed> microphone, Events events, RunningRecordings& running,
                                 UniqueFd fd)
    : settings_(std::move(settings)),
      journal_(settings_.file),
      camera_(std::move(camera)),
      microphone_(std::move(microphone)),
      events_(std::move(events)),
      running_(running),
      fd_(std::move(fd)),
      slots_(settings_.framePeriodUs * 1000, settings_.limitNs),
      reserve_(settings_.limitNs) {}

bool CameraRecording::build(Failure& failure) {
  const std::string description =
      RecordingPipeline(settings_.compression, camera_->mode().cameraFormat(), settings_.framePeriodUs,
                        microphone_ != nullptr, fd_.get(), settings_.timeStamp);
  ErrorOut error;
  Owned<GstElement> pipeline(gst_parse_launch(description.c_str(), error.out()));
  if (error) {
    qCWarning(lcCapture) << "recording pipeline" << description.c_str() << ":" << error.message();
    failure = {Failure::RecorderError, error.message()};
    return false;
  }
  pipeline_ = std::move(pipeline);
  if (settings_.timeStamp && !StampCaptureTimes(pipeline_.get())) {
    failure = {Failure::RecorderError, "no time stamp"};
    return false;
  }
  gst_pipeline_use_clock(GST_PIPELINE(pipeline_.get()), Own(gst_system_clock_obtain()).get());
  video_ = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "video"));
  audio_ = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "audio"));
  if (Owned<GstElement> encoder = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "encoder")))
    KeepInputTimes(encoder.get());

  bus_.watch(pipeline_.get(), [this](GstMessage* message) { onBusMessage(message); }, "recording");

  Owned<GstElement> sink = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "sink"));
  gst_pad_add_probe(
      Own(gst_element_get_static_pad(sink.get(), "sink")).get(), GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo* info, gpointer self) {
        auto* recording = static_cast<CameraRecording*>(self);
        recording->onWritten(gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)));
        recording->syncWhenDue();
        return GST_PAD_PROBE_OK;
      },
      this, nullptr);

  countMuxedFrames();

  startNs_ = settings_.startNs ? settings_.startNs : Now();
  lastSyncNs_ = Now();
  if (!ChangeState(pipeline_.get(), GST_STATE_PLAYING, "recording")) {
    failure = {Failure::RecorderError, "pipeline did not start"};
    return false;
  }
  primeFromNewestSamples();
  cameraListener_ = camera_->addListener([this](GstSample* s, unsigned long long t) { onVideo(s, t); },
                                         [this] {
                                           if (camera_->frozen())
                                             stopAtLastPicture({Failure::CameraFrozen, {}});
                                           else
                                             stop({Failure::CameraLost, {}});
                                         });
  if (microphone_)
    microphoneListener_ = microphone_->addListener(
        [this](GstSample* s, unsigned long long t) { onAudio(s, t); },
        // Without its microphone the recording goes on with pictures only.
        [this] {
          std::lock_guard lock(mutex_);
          if (!stopped_) gst_app_src_end_of_stream(GST_APP_SRC(audio_.get()));
        });
  return true;
}

void CameraRecording::countMuxedFrames() {
  // Counted where the file takes them: what the app source drops when its queue is full, or the
  // frame-rate filter drops or repeats, never reaches the file, and the log says what the file holds.
  Owned<GstElement> mux = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "mux"));
  gst_element_foreach_sink_pad(
      mux.get(),
      [](GstElement*, GstPad* pad, gpointer self) -> gboolean {
        if (!g_str_has_prefix(GST_PAD_NAME(pad), "video_")) return TRUE;
        gst_pad_add_probe(
            pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
            [](GstPad*, GstPadProbeInfo* info, gpointer self) {
              auto* recording = static_cast<CameraRecording*>(self);
              if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST)
                recording->written_ += gst_buffer_list_length(GST_PAD_PROBE_INFO_BUFFER_LIST(info));
              else
                ++recording->written_;
              return GST_PAD_PROBE_OK;
            },
            self, nullptr);
        return TRUE;
      },
      this);
}

void CameraRecording::finishNow() {
  if (!pipeline_ || closed_) return;
  {
    std::lock_guard lock(mutex_);
    if (!stopped_) endLocked(Now() - startNs_, {});
  }
  unsubscribe();
  std::unique_lock lock(doneMutex_);
  if (!doneChanged_.wait_for(lock, kCloseWait, [this] { return done_; }))
    qCWarning(lcCapture) << settings_.file.c_str() << "was not complete after" << kCloseWait.count() << "s";
  if (completed_) labelCompleteFile();
}

CameraRecording::~CameraRecording() {
  running_.remove(this);
  finishNow();
  unsubscribe();
  if (pipeline_) {
    ChangeState(pipeline_.get(), GST_STATE_NULL, "recording");
    bus_.stop();
  }
}

void CameraRecording::labelCompleteFile() {
  // Players look for the XVID code in MPEG-4 files; the muxer writes DIVX.
  if (labelled_ || settings_.compression.kind != Compression::Mpeg4) return;
  labelled_ = true;
  if (!LabelMpeg4AsXvid(fd_.get()))
    qCWarning(lcCapture) << "cannot label" << settings_.file.c_str() << "as XVID:" << std::strerror(errno);
}

void CameraRecording::unsubscribe() {
  if (cameraListener_) camera_->removeListener(cameraListener_);
  if (microphoneListener_) microphone_->removeListener(microphoneListener_);
  cameraListener_ = microphoneListener_ = 0;
}

void CameraRecording::stop(const Failure& failure) {
  {
    std::lock_guard lock(mutex_);
    if (!stopped_) endLocked(Now() - startNs_, failure);
  }
  unsubscribe();
}

void CameraRecording::stopAtLastPicture(const Failure& failure) {
  {
    std::lock_guard lock(mutex_);
    // No slot after the last picture is filled: the file holds none of the time without frames.
    if (!stopped_) endLocked(slots_.nextSlotNs(), failure);
  }
  unsubscribe();
}

bool CameraRecording::takesFrames() const {
  std::lock_guard lock(mutex_);
  return !stopped_;
}

bool CameraRecording::reachedLimit() const {
  if (settings_.limitNs < 0) return false;
  std::lock_guard lock(mutex_);
  // Its last slot may be filled a frame period before the limit's time.
  return slots_.limitReached() || (long long)(Now() - startNs_) >= settings_.limitNs;
}

void CameraRecording::stopAtLimit() {
  {
    std::lock_guard lock(mutex_);
    if (!stopped_) endLocked(settings_.limitNs >= 0 ? settings_.limitNs : Now() - startNs_, {});
  }
  unsubscribe();
}

void CameraRecording::onVideo(GstSample* sample, unsigned long long capturedNs) {
  std::lock_guard lock(mutex_);
  if (stopped_ || capturedNs < startNs_) return;  // a frame from before the start is not held
  adoptVideo(sample, capturedNs);
  push(slots_.picture((long long)(capturedNs - startNs_)));
  if (slots_.limitReached()) endLocked(settings_.limitNs, {});
}

void CameraRecording::adoptVideo(GstSample* sample, unsigned long long capturedNs) {
  if (!videoCaps_) {
    Owned<GstCaps> caps(gst_caps_copy(gst_sample_get_caps(sample)));
    long long g = std::gcd(1000000ll, settings_.framePeriodUs);
    gst_caps_set_simple(caps.get(), "framerate", GST_TYPE_FRACTION, int(1000000 / g),
                        int(settings_.framePeriodUs / g), nullptr);
    gst_app_src_set_caps(GST_APP_SRC(video_.get()), caps.get());
    videoCaps_ = true;
  }
  last_ = Ref(gst_sample_get_buffer(sample));
  // Taken now, while the frame is fresh: a frame repeated in later slots keeps its own time.
  if (settings_.timeStamp)
    lastWallNs_ = WallClockOfCapture(capturedNs != GST_CLOCK_TIME_NONE ? capturedNs : Now());
}

bool CameraRecording::adoptAudioCaps(GstSample* sample) {
  if (audioCaps_) return true;
  GstAudioInfo info;
  if (!gst_audio_info_from_caps(&info, gst_sample_get_caps(sample))) {
    qCWarning(lcCapture) << "sound in a format the recording cannot read";
    return false;
  }
  audioBytesPerFrame_ = GST_AUDIO_INFO_BPF(&info);
  audioRate_ = GST_AUDIO_INFO_RATE(&info);
  // Before the first sound reaches it, the MP3 encoder takes the bit rate for this many channels.
  if (Owned<GstElement> encoder = Own(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "soundEncoder")))
    g_object_set(encoder.get(), "bitrate", settings_.compression.soundKbps(GST_AUDIO_INFO_CHANNELS(&info)), nullptr);
  gst_app_src_set_caps(GST_APP_SRC(audio_.get()), gst_sample_get_caps(sample));
  audioCaps_ = true;
  return true;
}

void CameraRecording::primeFromNewestSamples() {
  // Called before the listeners are added: the feeds call them under their own lock, so their
  // newest samples are fetched here rather than while this recording's lock is held.
  unsigned long long capturedNs = GST_CLOCK_TIME_NONE;
  Owned<GstSample> picture = camera_->latestSample(capturedNs);
  Owned<GstSample> sound = microphone_ ? microphone_->latestSample() : nullptr;
  std::lock_guard lock(mutex_);
  if (picture) {
    adoptVideo(picture.get(), capturedNs);
    slots_.hold();
  }
  if (sound && audio_) adoptAudioCaps(sound.get());
}

void CameraRecording::push(const std::vector<FrameSlotClock::Slot>& due) {
  for (const FrameSlotClock::Slot& slot : due) {
    GstBuffer* copy = gst_buffer_copy(last_.get());  // the app source takes it over
    GST_BUFFER_PTS(copy) = slot.ptsNs;
    GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(copy) = slot.durationNs;
    if (settings_.timeStamp) MarkCaptureTime(copy, lastWallNs_);
    gst_app_src_push_buffer(GST_APP_SRC(video_.get()), copy);
    if (slot.repeat) ++repeated_;
  }
}

void CameraRecording::onAudio(GstSample* sample, unsigned long long capturedNs) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  if (!adoptAudioCaps(sample)) return;
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  const gsize size = gst_buffer_get_size(buffer);
  const SoundCut cut = CutSound((long long)capturedNs - (long long)startNs_, (long long)size, audioBytesPerFrame_,
                                audioRate_, settings_.limitNs);
  if (!cut.keep) return;
  GstBuffer* part = gst_buffer_copy_region(  // the app source takes it over
      buffer, GST_BUFFER_COPY_ALL, gsize(cut.skipBytes), size - gsize(cut.skipBytes));
  GST_BUFFER_PTS(part) = cut.ptsNs;
  GST_BUFFER_DTS(part) = GST_CLOCK_TIME_NONE;
  GST_BUFFER_DURATION(part) = cut.durationNs;
  gst_app_src_push_buffer(GST_APP_SRC(audio_.get()), part);
}

void CameraRecording::onWritten(unsigned long long bytes) {
  std::lock_guard lock(mutex_);
  const long long at = (long long)(Now() - startNs_);
  reserve_.written(at, bytes);
  bytes_ += bytes;
  running_.wrote(bytes);
  if (stopped_) return;
  const unsigned long long room = FreeBytes(fd_.get()), needed = reserve_.needed(at);
  if (room < needed) {
    qCWarning(lcCapture) << "the disk is filling up:" << room << "bytes free," << needed << "kept free; ending"
                         << settings_.file.c_str();
    endLocked(Now() - startNs_, {Failure::DiskFull, {}});
  } else if (bytes_ >= (unsigned long long)settings_.maxBytes) {
    qCInfo(lcCapture) << settings_.file.c_str() << "holds" << bytes_
                      << "bytes, as much as its index can take: it ends and the recording goes on in a new file";
    full_ = true;
    endLocked(at, {});
    // The last slot may reach past now: the next file begins where it ends, so that the two files
    // together hold one picture per period, none twice and none missing.
    endedAtNs_ = startNs_ + (unsigned long long)slots_.nextSlotNs();
  }
}

void CameraRecording::syncWhenDue() {
  // On the muxer's streaming thread, outside the frame lock: a slow disk holds up the writing of
  // this file only, never the GUI or the cameras.
  const unsigned long long now = Now();
  if (now - lastSyncNs_ < kSyncPeriodNs) return;
  lastSyncNs_ = now;
  if (FlushToDisk(fd_.get())) {
    syncError_ = 0;
  } else if (const int error = errno; error != syncError_) {  // said once, not every second
    syncError_ = error;
    qCWarning(lcCapture) << "cannot flush" << settings_.file.c_str() << "to the disk:" << std::strerror(error);
  }
}

void CameraRecording::endLocked(long long endNs, const Failure& failure) {
  stopped_ = true;
  if (!failure_) failure_ = failure;
  // The last picture fills the slots up to the end, so the file lasts as long as the capture did.
  // A recording that follows a full file may start a little ahead of now: ended before its start,
  // it still holds its first picture.
  push(slots_.finish(std::max(endNs, 1LL)));
  gst_app_src_end_of_stream(GST_APP_SRC(video_.get()));
  if (audio_) gst_app_src_end_of_stream(GST_APP_SRC(audio_.get()));
  QMetaObject::invokeMethod(&gui_, [this] { onStopped(); }, Qt::QueuedConnection);
}

void CameraRecording::onStopped() {
  unsubscribe();
  if (stoppedReported_) return;
  stoppedReported_ = true;
  Failure failure;
  bool full = false;
  unsigned long long endedAtNs = 0;
  {
    std::lock_guard lock(mutex_);
    failure = failure_;
    full = full_;
    endedAtNs = endedAtNs_;
  }
  if (full && events_.full) events_.full(endedAtNs);
  if (events_.stopped) events_.stopped(failure);
}

void CameraRecording::onBusMessage(GstMessage* message) {
  const auto type = GST_MESSAGE_TYPE(message);
  const std::string error = LogBusMessage(message, "recording");
  // At EOS the muxer has written its index and final header: the file is complete, before anyone
  // waiting for the end is told so.
  if (type == GST_MESSAGE_EOS) journal_.finished();
  if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) {
    {
      std::lock_guard lock(doneMutex_);
      done_ = true;
      completed_ = type == GST_MESSAGE_EOS;
    }
    doneChanged_.notify_all();
    QMetaObject::invokeMethod(&gui_, [this, error] { onBusEnd(error); }, Qt::QueuedConnection);
  }
}

void CameraRecording::onBusEnd(const std::string& error) {
  if (closed_) return;
  Failure failure;
  {
    std::lock_guard lock(mutex_);
    if (!error.empty() && !failure_) failure_ = {Failure::RecorderError, error};
    if (!stopped_) endLocked(Now() - startNs_, failure_);
    failure = failure_;
  }
  unsubscribe();
  ChangeState(pipeline_.get(), GST_STATE_NULL, "recording");
  if (error.empty()) labelCompleteFile();
  if (fd_.close() != 0) qCWarning(lcCapture) << "closing" << settings_.file.c_str() << ":" << std::strerror(errno);
  closed_ = true;
  qCDebug(lcCapture) << settings_.file.c_str() << "is complete; failure code" << int(failure.kind)
                     << failure.detail.c_str();
  if (events_.closed) events_.closed(failure);
}

}  // namespace vidmora
