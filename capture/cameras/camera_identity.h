#pragma once
#include <string>
#include <vector>

typedef struct _GstStructure GstStructure;

namespace vidmora {

// What tells one camera from another, as a device provider (v4l2, PipeWire, libcamera) or a
// probe of /dev/video* reports it.
struct CameraFacts {
  std::string api;      // "v4l2" for the device node itself, else the provider that reports it
  std::string name;     // shown to the user
  std::string busInfo;  // the USB port, as the driver reports it; empty if unknown
  std::string node;     // the /dev/video* node; empty if unknown
};

// The facts in the properties of a device that the provider `api` reports.
CameraFacts FactsFromProperties(const std::string& api, const std::string& name, const GstStructure* properties);

// Same camera across unplug and replug, even when it comes back under another /dev/video node.
std::string CameraIdentity(const CameraFacts& facts);

// One entry per camera: a camera that several providers report is kept once, as its direct V4L2
// device, and the others fold into it when they name the same bus or node. Returns indexes into
// `cameras`, in their order.
std::vector<size_t> DistinctCameras(const std::vector<CameraFacts>& cameras);

}  // namespace vidmora
