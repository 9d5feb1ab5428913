#pragma once
#include <functional>
#include <string>
#include <utility>

#include "system/event.h"

namespace vidmora {

// A capture as the handlers ask for it, by name instead of by position.
struct CaptureRequest {
  std::string file;          // empty: the file set before
  int framePeriodMs = 66;
  int limitSeconds = -1;     // -1: no time limit
  bool useDefaults = false;  // keep the capture settings as they are; only the file may change
  bool confirmFirst = false;  // ask before the capture starts
  bool leftButtonStops = false;
  bool rightButtonStops = false;
};

// What the user chose for a device in its dialogs, in words only the capture service reads back:
// kept across runs so that a restart records as before.
struct DeviceChoices {
  std::string camera;       // the camera shown; empty while none is bound
  std::string format;       // the format chosen for that camera; empty: the camera's own
  std::string compression;  // the compressor and its settings
  bool operator==(const DeviceChoices&) const = default;
};

// The video device control: one camera picture in the main window, bound to a capture driver.
// Every operation returns whether the capture service accepted the request; on failure the device
// also keeps a failure text, which callers never read; recording reads only whether a start took.
class VideoDevice {
 public:
  virtual ~VideoDevice() = default;

  // The device's source property: binds capture driver n (1 to 11).
  virtual bool SelectSource(int n) = 0;
  virtual bool ShowSourceDialog() = 0;
  virtual bool ShowFormatDialog() = 0;
  virtual bool ShowCompressionDialog() = 0;
  // rateMs == -1 keeps the current preview rate.
  virtual bool SetPreview(bool on, int rateMs) = 0;
  // Returns at once; the capture runs in the background.
  virtual bool StartCapture(const CaptureRequest& request) = 0;
  // Goes on with the capture a lost camera interrupted, in a new file of the same slot named by the
  // time it goes on, until the interrupted capture's own end. True also when nothing is left to go
  // on with (the time is up and the next capture is due), false when it could not start.
  virtual bool ResumeCapture() = 0;
  virtual bool SaveFrame(const std::string& file) = 0;
  virtual bool AbortCapture() = 0;

  // The camera, format and compressor chosen so far; never waits for anything.
  virtual DeviceChoices choices() const = 0;
  // Binds driver 1 with choices kept from an earlier run, asking nothing. A camera that is not
  // plugged in is awaited: the slot says it is missing and takes it, and only it, once it comes.
  // Choices that do not read leave their part as a fresh binding would have it.
  virtual bool RestoreChoices(const DeviceChoices& choices) = 0;

  virtual int source() const = 0;  // 0 while no driver was ever bound
  virtual std::string failureText() const = 0;
  // Whether a capture runs and takes frames; one only finishing its file at its limit does not.
  virtual bool capturing() const = 0;

  // What befalls a capture between operations reaches the handlers as the device control's own
  // events: Event::CaptureFailed, Event::CameraLost, Event::CameraBack. The windowing layer that
  // holds the control gives the way there; each report comes from the event loop, never from
  // inside an operation.
  void reportEventsTo(std::function<void(Event)> raise) { raise_ = std::move(raise); }

 protected:
  void report(Event event) const {
    if (raise_) raise_(event);
  }

 private:
  std::function<void(Event)> raise_;
};

}  // namespace vidmora
