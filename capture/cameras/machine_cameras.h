#pragma once
#include <map>
#include <string>

#include "capture/cameras/camera_identity.h"
#include "capture/cameras/catalog.h"
#include "capture/gst/holders.h"

namespace vidmora {

// The machine's cameras as the device monitor reports them (Video/Source), or as probing the
// /dev/video* nodes finds them when the monitor reports none, each with the USB port that numbers
// it (its bus_info, else its node's device in sysfs), each recording sound from its own
// microphone, or the desktop's default input when it has none. The monitors start on first use and keep their lists
// current as devices come and go; they stop with this object.
class MachineCameras : public CameraSource {
 public:
  MachineCameras() = default;
  ~MachineCameras() override;
  MachineCameras(const MachineCameras&) = delete;
  MachineCameras& operator=(const MachineCameras&) = delete;

  std::vector<Camera> cameras() override;

 private:
  Owned<GstDeviceMonitor> video_;
  Owned<GstDeviceMonitor> audio_;
  bool videoTried_ = false;
  bool audioTried_ = false;
  std::map<std::string, std::vector<CameraMode>> probedModes_;  // by camera and node
  std::map<std::string, CameraFacts> known_;      // what each probed node said last, by node
  std::map<std::string, std::string> unknownIds_;  // by node: the id of a node held before it was known
  std::map<std::string, std::string> soundOf_;     // by camera id: the input it records, as last logged
};

}  // namespace vidmora
