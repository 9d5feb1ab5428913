#pragma once
#include <string>

namespace vidmora {

// Why an operation of a video device failed, or why its capture ended early. What the user reads
// for each is made only where it is shown (failures.h).
struct Failure {
  enum Kind {
    None,
    NoCamera,
    NoWindow,
    FileExists,
    CannotCreate,
    DiskFull,
    CameraLost,
    CameraFrozen,  // open, but no frame came for a while
    RecorderError,  // GStreamer's own text in `detail`
    CaptureRunning,
    Cancelled,
    NoFrame,     // a snapshot before the camera's first picture
    CannotSave,  // a snapshot's file
    NoDialog,
    BadSource,
  };
  Kind kind = None;
  std::string detail;

  explicit operator bool() const { return kind != None; }
  friend bool operator==(const Failure&, const Failure&) = default;
  // A snapshot's complaint rather than a recording's.
  bool ofSnapshot() const { return kind == NoFrame || kind == CannotSave; }
};

}  // namespace vidmora
