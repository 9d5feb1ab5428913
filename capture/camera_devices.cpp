#include "capture/camera_devices.h"

#include "capture/device.h"

namespace vidmora {

DeviceFactory CameraDeviceFactory(CaptureEngine& engine) {
  return [&engine](QWidget& control, int slot) -> std::unique_ptr<VideoDevice> {
    return std::make_unique<CameraDevice>(control, engine, slot);
  };
}

}  // namespace vidmora
