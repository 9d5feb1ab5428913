#include "capture/cameras/machine_cameras.h"

#include <algorithm>
#include <memory>

#include "capture/cameras/camera_identity.h"
#include "capture/cameras/camera_microphone.h"
#include "capture/gst/gst_init.h"
#include "capture/cameras/usb_port.h"
#include "capture/cameras/video_nodes.h"
#include "os/log/log_categories.h"

namespace vidmora {

namespace {

using DeviceRef = std::shared_ptr<GstDevice>;

Owned<GstDeviceMonitor> StartMonitor(const char* deviceClass) {
  Owned<GstDeviceMonitor> monitor(gst_device_monitor_new());
  gst_device_monitor_add_filter(monitor.get(), deviceClass, nullptr);
  if (!gst_device_monitor_start(monitor.get())) {
    qCWarning(lcCapture) << "the device monitor for" << deviceClass << "did not start";
    return nullptr;
  }
  return monitor;
}

std::vector<DeviceRef> Devices(GstDeviceMonitor* monitor) {
  std::vector<DeviceRef> out;
  if (!monitor) return out;
  GList* list = gst_device_monitor_get_devices(monitor);
  for (GList* l = list; l; l = l->next) out.push_back(DeviceRef(GST_DEVICE(l->data), GstRelease<GstDevice>()));
  g_list_free(list);
  return out;
}

// A camera's bus_info names its USB port in the same form as its microphone's card does.
std::string UsbPortOfCamera(const CameraFacts& facts) {
  return facts.busInfo.rfind("usb-", 0) == 0 ? facts.busInfo : "";
}

// The port that numbers a camera: its bus_info, else its node's device in sysfs (a node another
// program holds cannot be asked, yet keeps its number).
std::string PortThatNumbers(const CameraFacts& facts) {
  const std::string port = UsbPortOfCamera(facts);
  return port.empty() && !facts.node.empty() ? UsbPortOfVideoNode("/sys", facts.node) : port;
}

void SetPlace(Camera& c, const CameraFacts& facts) {
  c.usbPort = PortThatNumbers(facts);
  c.node = facts.node;
}

CameraFacts FactsOf(GstDevice* device) {
  Owned<gchar> name(gst_device_get_display_name(device));
  Owned<GstStructure> props(gst_device_get_properties(device));
  // PipeWire says device.api "v4l2" too, for the node it reads: the device's type tells them apart.
  const std::string type = G_OBJECT_TYPE_NAME(device);
  return FactsFromProperties(type == "GstV4l2Device" ? "v4l2" : type, name ? name.get() : "", props.get());
}

std::string IdentityOf(GstDevice* device) { return CameraIdentity(FactsOf(device)); }

void AddMicrophone(Camera& c, const DeviceRef& microphone) {
  if (!microphone) return;
  c.microphoneId = IdentityOf(microphone.get());
  c.makeMicrophone = [microphone] { return gst_device_create_element(microphone.get(), "microphone"); };
}

// The modes v4l2src finds on a node, as the device monitor would list them.
std::vector<CameraMode> ModesOfNode(const std::string& node) {
  Owned<GstElement> source = Ref(gst_element_factory_make("v4l2src", nullptr));  // no pipeline takes it
  if (!source) return {};
  g_object_set(source.get(), "device", node.c_str(), nullptr);
  std::vector<CameraMode> modes;
  if (gst_element_set_state(source.get(), GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS) {
    Owned<GstPad> pad(gst_element_get_static_pad(source.get(), "src"));
    Owned<GstCaps> caps(gst_pad_query_caps(pad.get(), nullptr));
    modes = ModesFromCaps(caps.get());
  }
  gst_element_set_state(source.get(), GST_STATE_NULL);
  return modes;
}

Camera ProbedCamera(const CameraFacts& facts, std::vector<CameraMode> modes, const DeviceRef& microphone) {
  Camera c;
  c.id = CameraIdentity(facts);
  c.name = facts.name;
  SetPlace(c, facts);
  c.modes = std::move(modes);
  c.defaultMode = PreferredMode(c.modes);
  c.makeSource = [node = facts.node](const CameraMode&) {
    GstElement* source = gst_element_factory_make("v4l2src", "camera");
    if (source) g_object_set(source, "device", node.c_str(), nullptr);
    return source;
  };
  AddMicrophone(c, microphone);
  return c;
}

Camera RealCamera(const DeviceRef& device, const CameraFacts& facts, const DeviceRef& microphone) {
  Camera c;
  c.id = IdentityOf(device.get());
  Owned<gchar> name(gst_device_get_display_name(device.get()));
  c.name = name ? name.get() : "Camera";
  SetPlace(c, facts);
  if (Owned<GstCaps> caps{gst_device_get_caps(device.get())}) c.modes = ModesFromCaps(caps.get());
  c.defaultMode = PreferredMode(c.modes);
  c.makeSource = [device](const CameraMode&) { return gst_device_create_element(device.get(), "camera"); };
  AddMicrophone(c, microphone);
  return c;
}

}  // namespace

MachineCameras::~MachineCameras() {
  if (video_) gst_device_monitor_stop(video_.get());
  if (audio_) gst_device_monitor_stop(audio_.get());
}

std::vector<Camera> MachineCameras::cameras() {
  EnsureGstreamer();
  if (!videoTried_) {
    videoTried_ = true;
    video_ = StartMonitor("Video/Source");
  }
  std::vector<Camera> cameras;
  std::vector<DeviceRef> video = Devices(video_.get());
  std::vector<CameraFacts> facts;
  for (const DeviceRef& d : video) facts.push_back(FactsOf(d.get()));
  // Without udev the monitor finds no V4L2 camera: the nodes themselves are asked.
  const bool probed = video.empty();
  std::vector<std::string> held;
  if (probed) facts = ProbeVideoNodes(held);
  for (CameraFacts& f : facts) {
    if (!probed) break;
    if (std::find(held.begin(), held.end(), f.node) == held.end()) {
      known_[f.node] = f;
    } else if (auto seen = known_.find(f.node); seen != known_.end()) {
      f = seen->second;  // another program holds it: listed as it was last seen
    } else {
      unknownIds_[f.node] = CameraIdentity(f);  // never seen: listed under its node until it is free
    }
  }
  const std::vector<size_t> distinct = DistinctCameras(facts);
  if (distinct.empty()) return cameras;
  if (!audioTried_) {
    audioTried_ = true;
    audio_ = StartMonitor("Audio/Source");
  }
  // Each camera records the microphone on its own USB device, one without the desktop's default
  // input (never a sound server's monitor of its own output).
  std::vector<DeviceRef> audio = Devices(audio_.get());
  std::vector<SoundInput> inputs;
  for (const DeviceRef& d : audio) {
    Owned<gchar> name(gst_device_get_display_name(d.get()));
    Owned<GstStructure> props(gst_device_get_properties(d.get()));
    inputs.push_back(SoundInputFromProperties(name ? name.get() : "", props.get()));
  }
  std::vector<std::string> cameraPorts;
  for (size_t i : distinct) cameraPorts.push_back(UsbPortOfCamera(facts[i]));
  auto microphoneOf = [&](size_t i) {
    const std::optional<size_t> chosen = MicrophoneFor(UsbPortOfCamera(facts[i]), inputs, cameraPorts);
    // Said once per camera and change: which input a recording's sound comes from is the first
    // thing a user asks when it is the wrong one.
    const std::string sound = chosen ? "records sound from " + inputs[*chosen].name : "has no sound input to record";
    std::string& said = soundOf_[CameraIdentity(facts[i])];
    if (said != sound) {
      said = sound;
      qCInfo(lcCapture).noquote() << "camera" << QString::fromStdString(facts[i].name) << QString::fromStdString(sound);
    }
    return chosen ? audio[*chosen] : DeviceRef();
  };
  for (size_t i : distinct) {
    if (!probed) {
      cameras.push_back(RealCamera(video[i], facts[i], microphoneOf(i)));
      continue;
    }
    // A node's modes are asked once per camera on it: opening it again while it streams is
    // costly on a real webcam.
    const std::string key = CameraIdentity(facts[i]) + " on " + facts[i].node;
    auto known = probedModes_.find(key);
    const bool isHeld = std::find(held.begin(), held.end(), facts[i].node) != held.end();
    if (!isHeld && (known == probedModes_.end() || known->second.empty()))
      known = probedModes_.insert_or_assign(key, ModesOfNode(facts[i].node)).first;
    if (known == probedModes_.end()) known = probedModes_.emplace(key, std::vector<CameraMode>{}).first;
    cameras.push_back(ProbedCamera(facts[i], known->second, microphoneOf(i)));
    if (auto former = unknownIds_.find(facts[i].node); former != unknownIds_.end() && former->second != cameras.back().id)
      cameras.back().formerIds.push_back(former->second);
  }
  return cameras;
}

}  // namespace vidmora
