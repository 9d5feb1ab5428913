#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "capture/cameras/mode.h"

typedef struct _GstElement GstElement;

namespace vidmora {

// A camera the machine offers, with its microphone if it has one.
struct Camera {
  std::string id;    // stays the same while the camera is unplugged and plugged in again
  std::string name;  // shown in the source dialog
  // Where it hangs, which numbers it (storage/camera_numbering.h).
  std::string usbPort;  // empty if unknown
  std::string node;     // its /dev/video* node; empty if none
  bool synthetic = false;
  std::vector<CameraMode> modes;
  CameraMode defaultMode;
  // A floating source element (or bin) that delivers `mode`.
  std::function<GstElement*(const CameraMode& mode)> makeSource;
  // Ids it was listed under before it could be asked who it is (held by another program); the
  // feeds opened under them find it by them.
  std::vector<std::string> formerIds;
  // A device can stop delivering frames while it stays open (frozen); a synthetic camera cannot.
  bool canFreeze = true;
  std::string microphoneId;                   // empty without a microphone
  std::function<GstElement*()> makeMicrophone;
};

// Where cameras come from: the machine's devices, or synthetic ones.
class CameraSource {
 public:
  virtual ~CameraSource() = default;
  // The cameras present now.
  virtual std::vector<Camera> cameras() = 0;
};

// Every camera now present, from each source in turn, numbered by the USB port it hangs on, so
// that camera 1 (the first a slot takes) stays camera 1 across reboots. The log says which camera
// is which number at the first listing, and again whenever the numbering changes.
class CameraCatalog {
 public:
  explicit CameraCatalog(std::vector<std::shared_ptr<CameraSource>> sources) : sources_(std::move(sources)) {}

  // In the order they are numbered: the first is camera 1.
  std::vector<Camera> list() const;
  std::optional<Camera> find(const std::string& id) const;

 private:
  void sayNumbering(const std::vector<Camera>& cameras) const;

  const std::vector<std::shared_ptr<CameraSource>> sources_;
  mutable std::mutex said_mutex_;  // listed from the worker thread at first, then the GUI thread
  mutable std::optional<std::vector<std::string>> said_;  // the numbering last logged
};

}  // namespace vidmora
