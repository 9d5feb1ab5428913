#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "capture/recorder/compression.h"
#include "capture/failure.h"
#include "capture/cameras/mode.h"
#include "capture/feeds/view.h"
#include "system/video_device.h"

class QWidget;

namespace vidmora {

struct Camera;

class CameraRecording;
class CaptureEngine;
class LiveFeed;

// The capture settings a device keeps between captures; a request changes seven of them.
struct CaptureSettings {
  long long microSecPerFrame = 66667;
  bool confirmFirst = false;
  bool background = false;  // captures always run in the background here; kept as set
  bool abortLeftMouse = true;
  bool abortRightMouse = true;
  bool limitEnabled = false;
  int timeLimit = 0;         // seconds
  bool captureAudio = true;  // used when the camera has a microphone

  void apply(const CaptureRequest& request);
};

// A video device on GStreamer: binds capture driver 1 (all cameras), shows the chosen camera's
// live picture in its control, records AVI files in the background and saves BMP frames. `slot`
// names it in the log.
class CameraDevice : public VideoDevice {
 public:
  CameraDevice(QWidget& control, CaptureEngine& engine, int slot);
  ~CameraDevice() override;

  bool SelectSource(int n) override;
  bool ShowSourceDialog() override;
  bool ShowFormatDialog() override;
  bool ShowCompressionDialog() override;
  bool SetPreview(bool on, int rateMs) override;
  bool StartCapture(const CaptureRequest& request) override;
  bool ResumeCapture() override;
  bool SaveFrame(const std::string& file) override;
  bool AbortCapture() override;
  // Both are answers about a binding that may still wait for the cameras: they wait for it.
  DeviceChoices choices() const override;
  bool RestoreChoices(const DeviceChoices& choices) override;
  int source() const override;
  std::string failureText() const override;
  bool capturing() const override;

 private:
  bool fail(const Failure& failure, bool showOnPicture = false);
  // Reports an event from the event loop, so that a handler never runs inside the device's code.
  void reportSoon(Event event);
  bool selectSource(int n);
  bool bindSource(int n);
  std::string cameraFor(const std::vector<Camera>& cameras) const;
  // Binds the source asked for while the engine was not ready, waiting for the engine if need be.
  void settle();
  void bindPending();
  bool bind(const std::string& cameraId);
  void release();
  bool startStreaming();
  std::shared_ptr<LiveFeed> openMicrophone();
  void endCapture();
  void endCaptureAtLimit();
  // While a capture that lost its camera waits for it: the feed says when it is back.
  void waitForCamera();
  void stopWaitingForCamera();
  void cameraBack();
  void bindPluggedCamera();
  // The name of the file a segment goes on in (camera back, a full file): by the time it starts.
  std::string nextFileName() const;
  // A full file has ended at `fromNs`: the capture goes on in a new file from there.
  void goOnInNewFile(CameraRecording* full, unsigned long long fromNs);
  void retire(CameraRecording* recording, const Failure& failure);
  void forget(CameraRecording* recording);
  bool failSnapshot(const Failure& failure);
  void logFinished(const std::filesystem::path& file, long long frames, long long periodUs,
                   const Failure& failure) const;

  CaptureEngine& engine_;
  QPointer<CameraView> view_;
  QObject context_;  // queued work and timers that die with the device
  QTimer limit_;     // ends the capture when its time limit has passed
  QTimer waitCamera_;  // while the camera driver has no camera to show
  int source_ = 0;
  int pendingSource_ = 0;  // asked for before the cameras were known; bound once they are
  std::string cameraId_;  // the camera shown, remembered across bindings
  bool onlyThisCamera_ = false;  // restored from an earlier run: no other camera stands in for it
  std::shared_ptr<LiveFeed> feed_;
  bool preview_ = false;
  bool previewWhenBound_ = false;  // the last preview asked for, also while no camera is bound
  int previewRateMs_ = 66;
  std::map<std::string, CameraMode> modes_;  // the format chosen for each camera
  Compression compression_;
  std::string captureFile_;
  std::string segmentFile_;  // the file the running segment started with
  std::chrono::steady_clock::time_point segmentEnds_ = std::chrono::steady_clock::time_point::max();
  bool resuming_ = false;
  unsigned long long takeOverNs_ = 0;  // where the file that follows a full one starts
  bool waitingForCamera_ = false;  // a capture lost its camera and goes on once it is back
  int returnWatch_ = 0;            // the watch on feed_ for its camera's return
  CaptureSettings settings_;
  std::unique_ptr<CameraRecording> capture_;
  std::vector<std::unique_ptr<CameraRecording>> finishing_;  // stopped, file still being completed
  Failure failure_;
  Failure failureBeforeSnapshot_;  // the failure a snapshot's covers on the picture
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  const int slot_;          // for the log
  Failure failureLogged_;  // a failure repeated by every retry is logged once
};

}  // namespace vidmora
