#pragma once
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture/failure.h"
#include "capture/recorder/avi_size_limit.h"
#include "capture/gst/bus_observer.h"
#include "capture/gst/holders.h"
#include "capture/recorder/compression.h"
#include "capture/recorder/frame_slots.h"
#include "capture/recorder/running_recordings.h"
#include "storage/disk_reserve.h"
#include "storage/recording_journal.h"
#include "storage/unique_fd.h"

namespace vidmora {

class LiveFeed;

// One capture into one AVI file: its own pipeline (frames in, compressor, AVI muxer with OpenDML,
// file), fed from the camera's and the microphone's live feeds, so that a failing file never
// stops a preview. FrameSlotClock decides which picture goes into which slot and which sound is
// kept; this writes them, ends the streams and stops before the disk is full.
class CameraRecording final : public RunningRecording {
 public:
  struct Settings {
    std::filesystem::path file;
    long long framePeriodUs = 66000;
    long long limitNs = -1;  // -1: no time limit
    Compression compression;
    // On the pipeline clock; 0: now. A file that goes on from a full one starts where that one
    // ended, so that no frame slot falls between them.
    unsigned long long startNs = 0;
    long long maxBytes = AviSizeLimitBytes();  // the file ends there (full), see avi_size_limit.h
    // Every picture carries the local date and time it was captured at (time_stamp.h).
    bool timeStamp = false;
  };
  // Both run on the GUI thread, once each: `stopped` when the recording takes no more frames
  // (stop, time limit, disk full, camera lost), `closed` when the file is complete. The failure
  // is None unless the recording failed.
  struct Events {
    std::function<void(const Failure& failure)> stopped;
    std::function<void(const Failure& failure)> closed;
    // Before `stopped`, when the file ended because it was full: the recording is to go on in the
    // next file from `endNs` (pipeline clock) on.
    std::function<void(unsigned long long endNs)> full;
  };

  // Creates the file (never over an existing one) and starts; null with `failure` set when it
  // cannot. Until it is destroyed the recording is one of `running`.
  static std::unique_ptr<CameraRecording> Start(const Settings& settings, std::shared_ptr<LiveFeed> camera,
                                                std::shared_ptr<LiveFeed> microphone, Events events,
                                                RunningRecordings& running, Failure& failure);
  // A recording that still runs is ended and its file finalised, waiting a bounded time.
  ~CameraRecording();

  // Ends the recording and waits, a bounded time, until its file is complete.
  void finishNow() override;

  // Ends the recording now; the file is finalised in the background.
  void stop(const Failure& failure = {});
  // Ends it after the last picture it took, however long ago (a camera that froze): the time
  // since then holds no repeated picture.
  void stopAtLastPicture(const Failure& failure);
  // Ends it at its time limit: the file lasts exactly as long as the limit, even when the GUI's
  // timer fired a little early or late.
  void stopAtLimit();
  // Its time has passed its limit: it is only finishing, whether or not it has ended yet.
  bool reachedLimit() const;
  bool closed() const { return closed_; }
  bool takesFrames() const;
  const std::filesystem::path& file() const { return settings_.file; }

  // Pictures that reached the muxer, which is what the file holds once it is complete; and the frame
  // slots that repeated a picture because the camera was late.
  long long framesWritten() const { return written_; }
  long long framesRepeated() const { return repeated_; }
  RecordingStatus status() const override {
    return {file(), takesFrames(), framesWritten(), framesRepeated()};
  }

 private:
  CameraRecording(Settings settings, std::shared_ptr<LiveFeed> camera, std::shared_ptr<LiveFeed> microphone,
                  Events events, RunningRecordings& running, UniqueFd fd);
  bool build(Failure& failure);
  void onVideo(GstSample* sample, unsigned long long capturedNs);
  void onAudio(GstSample* sample, unsigned long long capturedNs);
  // Take the stream formats (and, for the picture, the newest frame) from a sample; mutex_ held.
  void adoptVideo(GstSample* sample, unsigned long long capturedNs);
  bool adoptAudioCaps(GstSample* sample);
  // Gives the file its picture and sound formats before the first new frame arrives, so that a
  // capture stopped at once still makes a playable file.
  void primeFromNewestSamples();
  void onWritten(unsigned long long bytes);
  // Counts the pictures that reach the muxer's video pad.
  void countMuxedFrames();
  // Flushes the file's data to the disk about once a second, so that a power cut loses at most
  // about a second of it; muxer's streaming thread.
  void syncWhenDue();
  // Writes the newest picture into the `due` slots; mutex_ held.
  void push(const std::vector<FrameSlotClock::Slot>& due);
  void endLocked(long long endNs, const Failure& failure);
  void onStopped();
  void onBusEnd(const std::string& error);
  void unsubscribe();
  // Once the file is complete; GUI thread.
  void labelCompleteFile();
  // On the thread that posts it: the end of the file is told to whoever waits and to the GUI thread.
  void onBusMessage(GstMessage* message);

  const Settings settings_;
  RecordingJournal journal_;  // marks the file as in progress until it is complete
  std::shared_ptr<LiveFeed> camera_;
  std::shared_ptr<LiveFeed> microphone_;
  Events events_;
  RunningRecordings& running_;
  UniqueFd fd_;
  Owned<GstElement> pipeline_;
  BusObserver bus_;  // on pipeline_
  Owned<GstElement> video_;  // appsrc
  Owned<GstElement> audio_;  // appsrc, null without a microphone
  unsigned long long startNs_ = 0;
  int cameraListener_ = 0;
  int microphoneListener_ = 0;
  bool closed_ = false;
  bool labelled_ = false;
  bool stoppedReported_ = false;
  QObject gui_;

  mutable std::mutex mutex_;  // guards the frame state below
  bool stopped_ = false;
  Failure failure_;
  bool videoCaps_ = false;
  bool audioCaps_ = false;
  int audioBytesPerFrame_ = 0;
  int audioRate_ = 0;
  Owned<GstBuffer> last_;
  unsigned long long lastWallNs_ = 0;  // when last_ was captured, on the wall clock
  FrameSlotClock slots_;
  DiskReserve reserve_;
  unsigned long long bytes_ = 0;  // written to the file so far
  bool full_ = false;             // ended at maxBytes
  unsigned long long endedAtNs_ = 0;
  std::atomic<long long> written_{0};
  std::atomic<long long> repeated_{0};

  static constexpr unsigned long long kSyncPeriodNs = 1'000'000'000;
  unsigned long long lastSyncNs_ = 0;  // streaming thread only, once started
  int syncError_ = 0;

  std::mutex doneMutex_;
  std::condition_variable doneChanged_;
  bool done_ = false;         // EOS or error reached the end of the pipeline
  bool completed_ = false;    // it was EOS: the file is complete
};

}  // namespace vidmora
