#pragma once
#include <functional>
#include <memory>

#include "system/video_device.h"

class QWidget;

namespace vidmora {

// Makes the capture side of a video device control; the device draws its picture into `control`
// and serves camera slot `slot` (1 to 4; 0 for a device outside the slot table).
using DeviceFactory = std::function<std::unique_ptr<VideoDevice>(QWidget& control, int slot)>;

// A device with no capture driver: every operation fails and leaves a failure text.
DeviceFactory NoDriverDeviceFactory();

}  // namespace vidmora
