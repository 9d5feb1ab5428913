#include "capture/cameras/camera_identity.h"

#include <gst/gst.h>

namespace vidmora {

namespace {

std::string Text(const GstStructure* properties, const char* field) {
  const gchar* value = properties ? gst_structure_get_string(properties, field) : nullptr;
  return value ? value : "";
}

std::string FirstOf(const GstStructure* properties, std::initializer_list<const char*> fields) {
  for (const char* field : fields)
    if (std::string value = Text(properties, field); !value.empty()) return value;
  return {};
}

bool SameCamera(const CameraFacts& a, const CameraFacts& b) {
  return (!a.busInfo.empty() && a.busInfo == b.busInfo) || (!a.node.empty() && a.node == b.node);
}

}  // namespace

CameraFacts FactsFromProperties(const std::string& api, const std::string& name, const GstStructure* properties) {
  CameraFacts facts;
  facts.api = api;
  facts.name = name;
  // v4l2 names the bus and node in its own fields, PipeWire in api.v4l2.*.
  facts.busInfo = FirstOf(properties, {"v4l2.device.bus_info", "api.v4l2.cap.bus_info"});
  facts.node = FirstOf(properties, {"api.v4l2.path", "device.path"});
  return facts;
}

std::string CameraIdentity(const CameraFacts& facts) {
  const std::string id = "device:" + facts.name;
  const std::string& where = facts.busInfo.empty() ? facts.node : facts.busInfo;
  return where.empty() ? id : id + "@" + where;
}

std::vector<size_t> DistinctCameras(const std::vector<CameraFacts>& cameras) {
  std::vector<size_t> kept;
  for (size_t i = 0; i < cameras.size(); ++i) {
    const bool direct = cameras[i].api == "v4l2";
    bool folded = false;
    for (size_t j = 0; j < cameras.size() && !folded; ++j) {
      if (j == i || !SameCamera(cameras[i], cameras[j])) continue;
      const bool otherDirect = cameras[j].api == "v4l2";
      // The direct device wins; between equals, the first reported.
      folded = (otherDirect && !direct) || (otherDirect == direct && j < i);
    }
    if (!folded) kept.push_back(i);
  }
  return kept;
}

}  // namespace vidmora
