#pragma once
#include <QImage>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture/gst/bus_observer.h"
#include "capture/gst/holders.h"
#include "capture/cameras/mode.h"
#include "capture/feeds/paint_rate_gate.h"
#include "storage/repeating_failure.h"

typedef struct _GstAppSink GstAppSink;

namespace vidmora {

// One live source (a camera or a microphone), opened once and shared by every device and recording
// that uses it: source ! tee, with one branch handing every frame to the recordings and keeping the
// newest for snapshots, and, for cameras, one branch scaling pictures for the previews. When the
// source fails (unplugged), the feed reports itself lost and opens the source again as soon as it
// is back. A camera that stops delivering frames without failing (frozen) is lost the same way, and
// reopened until its frames come again.
class LiveFeed {
 public:
  // Makes the source element for `mode`, or returns null while the source is not present.
  using Maker = std::function<GstElement*(const CameraMode& mode)>;
  // Called on a streaming thread with every frame and the monotonic clock time it was captured.
  using FrameListener = std::function<void(GstSample* sample, unsigned long long capturedNs)>;

  static constexpr int kPreviewWidth = 320;
  static constexpr int kPreviewHeight = 240;

  // Opens the source `id`; FeedRegistry keeps it open once for all. `mode` only matters for
  // cameras (`preview` true).
  static std::shared_ptr<LiveFeed> Open(const std::string& id, Maker maker, const CameraMode& mode, bool preview);
  ~LiveFeed();
  LiveFeed(const LiveFeed&) = delete;
  LiveFeed& operator=(const LiveFeed&) = delete;

  const std::string& id() const { return id_; }
  CameraMode mode() const { return mode_; }
  // The camera's modes, to fall back on when it cannot stream in the chosen one (too little USB
  // bandwidth); what it then streams in is turned into frames of the chosen kind (raw or JPEG).
  void setFallbacks(std::vector<CameraMode> cameraModes) { cameraModes_ = std::move(cameraModes); }
  // The mode the camera streams in: the chosen one, or the fallback it could start in.
  CameraMode streamingMode() const { return streaming_; }
  // Reopens the camera in another mode; refused (false) while a recording takes its frames.
  bool setMode(const CameraMode& mode);
  bool lost() const { return lost_; }
  // Lost because the camera delivers no frames although it stays open (frozen); lost() holds too.
  bool frozen() const { return frozen_; }
  // Watches for a freeze: from the first frame of each opening, a camera that delivers no frame
  // for kFrozenAfterMs (scaled by the time scale) is frozen, and reopened as often until frames
  // come. Off by default: microphones and synthetic cameras are not watched. GUI thread.
  void watchForFreezes(bool on);
  static constexpr int kFrozenAfterMs = 5000;
  // Lost because another program holds the camera (it could not be opened: busy).
  bool heldElsewhere() const { return held_; }

  // `onLost` runs on the GUI thread when the source fails. After removeListener returns, the
  // listener is never called again.
  int addListener(FrameListener onFrame, std::function<void()> onLost);
  void removeListener(int id);
  bool hasListeners() const;
  // `onBack` runs on the GUI thread whenever the source opens again after it was lost (a frozen
  // camera: once its frames come again); GUI thread.
  int watchReturn(std::function<void()> onBack);
  void unwatchReturn(int id);

  Owned<GstSample> latestSample() const;  // null before the first frame
  // The same, with the monotonic clock time it was captured at (GST_CLOCK_TIME_NONE when unknown).
  Owned<GstSample> latestSample(unsigned long long& capturedNs) const;
  // Waits, at most `ms`, for the source's first sample; false (and logged) when none came.
  bool waitForFirstSample(int ms) const;
  // The newest preview picture, if it is newer than `serial` (which it then updates).
  bool takePreview(QImage& picture, unsigned long long& serial) const;
  // The element with the camera's image controls (brightness, contrast, ...), or null.
  Owned<GstElement> imageControls() const;

  // `viewer` paints this feed's preview every `periodMs`; 0 or less: it paints no more. Only the
  // frames the fastest viewer paints are converted, none while no viewer paints. GUI thread.
  void paintPreview(const void* viewer, int periodMs);
  // Frames the camera delivered, and preview pictures made from them, since the feed was made.
  unsigned long long framesDelivered() const { return framesDelivered_; }
  unsigned long long previewsMade() const { return previewsMade_; }

  int viewers = 0;  // devices showing this feed; GUI thread only

 private:
  LiveFeed(std::string id, Maker maker, CameraMode mode, bool preview);
  void open();
  void close();
  void onError(const std::string& text, bool modeRefused);
  bool fallBack();
  void onFrame(GstAppSink* sink);
  void onPreview(GstAppSink* sink);
  bool previewWanted(GstBuffer* frame);
  // On the thread that posts it: a failing source is reported on the GUI thread.
  void onBusMessage(GstMessage* message);
  // A source that cannot be opened is retried every half second: its reason is said once when
  // it starts and once, with how long it lasted, when the source opens. GUI thread.
  void openFailed(std::string refusal);
  void opened();
  void firstFrame();  // GUI thread, once the source has streamed since it was opened
  void retry();       // GUI thread, while lost
  // Lost: its listeners are told. GUI thread, with the pipeline closed.
  void tellLost();
  // A frozen camera is said once when it freezes and once, with how long it lasted, when its
  // frames come again; it is reopened every kFrozenAfterMs meanwhile. GUI thread.
  void checkFreeze();
  void froze();
  void thawed();

  const std::string id_;
  const Maker maker_;
  CameraMode mode_;
  CameraMode streaming_;                 // mode_ or a fallback
  std::vector<CameraMode> cameraModes_;  // to fall back on
  std::vector<CameraMode> fallbacks_;    // still to try while the camera has not streamed
  bool fallbacksTaken_ = false;
  std::atomic<bool> streamed_{false};  // a frame came since the source was opened
  const bool preview_;
  Owned<GstElement> pipeline_;
  BusObserver bus_;  // on pipeline_, while it is open
  std::atomic<bool> lost_{false};
  std::atomic<bool> held_{false};
  QObject gui_;         // queued hand-overs to the GUI thread; dropped once the feed is gone
  QTimer retry_;        // while lost: looks for the source again
  RepeatingFailure openFailure_;  // GUI thread
  bool watchFreezes_ = false;
  std::atomic<bool> frozen_{false};
  QTimer freezeWatch_;                           // from the first frame of an opening
  std::atomic<long long> lastFrameNs_{0};        // steady clock
  RepeatingFailure freeze_;                      // GUI thread
  std::map<const void*, int> painters_;  // GUI thread
  std::map<int, std::function<void()>> returnWatchers_;  // GUI thread
  int nextReturnWatcher_ = 1;
  std::atomic<long long> paintPeriodNs_{0};
  PaintRateGate gate_;  // the camera's streaming thread
  std::atomic<unsigned long long> framesDelivered_{0};
  std::atomic<unsigned long long> previewsMade_{0};

  mutable std::mutex mutex_;  // guards everything below
  mutable std::condition_variable sampleArrived_;
  struct Listener {
    FrameListener onFrame;
    std::function<void()> onLost;
  };
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
  Owned<GstSample> latest_;
  unsigned long long latestCapturedNs_ = GST_CLOCK_TIME_NONE;
  bool opening_ = false;                  // open() runs
  std::vector<std::string> openReports_;  // what the bus said before the first frame
  std::string openError_;                 // the first error's own text among them
  QImage preview_picture_;
  unsigned long long previewSerial_ = 0;
};

}  // namespace vidmora
