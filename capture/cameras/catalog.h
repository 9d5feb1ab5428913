#pragma once
#include <functional>
#include <memory>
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

// Every camera now present, from each source in turn.
class CameraCatalog {
 public:
  explicit CameraCatalog(std::vector<std::shared_ptr<CameraSource>> sources) : sources_(std::move(sources)) {}

  std::vector<Camera> list() const;
  std::optional<Camera> find(const std::string& id) const;

 private:
  const std::vector<std::shared_ptr<CameraSource>> sources_;
};

}  // namespace vidmora
