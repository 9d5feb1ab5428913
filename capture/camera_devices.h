#pragma once
#include "windowing/device_factory.h"

namespace vidmora {

class CaptureEngine;

// Video devices on the cameras of `engine`, which outlives every device made.
DeviceFactory CameraDeviceFactory(CaptureEngine& engine);

}  // namespace vidmora
