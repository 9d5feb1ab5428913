#pragma once
#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "capture/cameras/catalog.h"
#include "capture/feeds/feed_registry.h"
#include "capture/recorder/running_recordings.h"

namespace vidmora {

// Everything the capture devices share: the cameras on offer, the feeds open on them and the
// recordings still running. Made once by the program (or a test) and outliving every device.
// GStreamer's registry and the first look for cameras (device monitors, probing the nodes) take
// from a tenth of a second to several: they run on a worker thread from the start, so that the
// window never waits for them.
class CaptureEngine {
 public:
  // The cameras of `sources`, in order; starts preparing them on the worker thread.
  explicit CaptureEngine(std::vector<std::shared_ptr<CameraSource>> sources);
  // The machine's cameras, then the synthetic ones VIDMORA_TEST_CAMERAS=N (1 to 4) asks for.
  static std::vector<std::shared_ptr<CameraSource>> ThisMachine();
  // Recordings still running are closed into complete files.
  ~CaptureEngine();
  CaptureEngine(const CaptureEngine&) = delete;
  CaptureEngine& operator=(const CaptureEngine&) = delete;

  // GStreamer is initialised and the cameras have been looked for once.
  bool ready() const;
  // Blocks until ready(): for a caller that needs an answer about the cameras now.
  void waitUntilReady() const;
  // Runs `then` on the GUI thread once ready, unless `context` is gone by then; at once if ready.
  void whenReady(QObject* context, std::function<void()> then);
  // Once ready, runs at once, in the order they were asked for, what whenReady still holds (its
  // news reaches the GUI thread through the event loop): devices that asked for a camera first
  // get theirs before one asking now.
  void catchUp();

  // Waits until ready(): the catalog is the worker's until then.
  CameraCatalog& cameras() {
    waitUntilReady();
    return cameras_;
  }
  FeedRegistry& feeds() { return feeds_; }
  // Whether recorded pictures and snapshots carry the date and time they were captured at
  // ([recordings] timestamp=on). GUI thread.
  void setTimeStamp(bool on) { timeStamp_ = on; }
  bool timeStamp() const { return timeStamp_; }

  RunningRecordings& recordings() { return recordings_; }
  const RunningRecordings& recordings() const { return recordings_; }

 private:
  CameraCatalog cameras_;
  FeedRegistry feeds_;
  RunningRecordings recordings_;
  bool timeStamp_ = false;

  mutable std::mutex mutex_;  // guards ready_
  mutable std::condition_variable becameReady_;
  bool ready_ = false;
  QObject gui_;  // hands the news to the GUI thread
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;  // GUI thread
  std::thread preparing_;  // last: started once everything it uses exists
};

}  // namespace vidmora
