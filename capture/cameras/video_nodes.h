#pragma once
#include <string>
#include <vector>

#include "capture/cameras/camera_identity.h"

namespace vidmora {

// The video capture nodes /dev/video0../dev/video63, found by opening each and asking its driver,
// for when the device monitor reports nothing (no udev in containers, sandboxes, minimal systems).
// A node that is not a capture device (metadata, output, codec) is left out; one that another
// program holds (EBUSY) cannot be asked: it is listed under its node's path, and named in `held`.
std::vector<CameraFacts> ProbeVideoNodes(std::vector<std::string>& held);

}  // namespace vidmora
