#pragma once
#include <vector>

#include "capture/camera_identity.h"

namespace vidmora {

// The video capture nodes /dev/video0../dev/video63, found by opening each and asking its driver,
// for when the device monitor reports nothing (no udev in containers, sandboxes, minimal systems).
// A node that is not a capture device (metadata, output, codec) is left out.
std::vector<CameraFacts> ProbeVideoNodes();

}  // namespace vidmora
