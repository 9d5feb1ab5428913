#include "capture/cameras/camera_microphone.h"

#include <gst/gst.h>

#include <algorithm>

#include "capture/cameras/usb_port.h"

namespace vidmora {

namespace {

std::string Text(const GstStructure* properties, const char* field) {
  const gchar* value = gst_structure_get_string(properties, field);
  return value ? value : "";
}

// PulseAudio reports the card as text, ALSA as a number, PipeWire under its own names.
std::optional<int> CardNumber(const GstStructure* properties) {
  int card = -1;
  if (gst_structure_get_int(properties, "alsa.card", &card)) return card;
  for (const char* field : {"alsa.card", "api.alsa.card", "api.alsa.pcm.card"}) {
    const std::string text = Text(properties, field);
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::stoi(text);
  }
  return std::nullopt;
}

std::string UsbPortOf(const std::string& name, const GstStructure* properties, const std::string& sysfsRoot) {
  std::string port = UsbPortOfSysfsPath(Text(properties, "sysfs.path"));
  for (const char* field : {"device.bus_path", "device.bus-path"})
    if (port.empty()) port = UsbPortOfBusPath(Text(properties, field));
  for (const char* field : {"alsa.long_card_name", "api.alsa.card.longname"})
    if (port.empty()) port = UsbPortInCardName(Text(properties, field));
  // ALSA's own provider names a device by its card's long name.
  if (port.empty() && Text(properties, "device.api") == "alsa") port = UsbPortInCardName(name);
  if (port.empty())
    if (std::optional<int> card = CardNumber(properties)) port = UsbPortOfSysfsPath(SoundCardSysfsPath(sysfsRoot, *card));
  return port;
}

}  // namespace

SoundInput SoundInputFromProperties(const std::string& name, const GstStructure* properties,
                                    const std::string& sysfsRoot) {
  SoundInput input;
  input.name = name;
  if (!properties) return input;
  input.usbPort = UsbPortOf(name, properties, sysfsRoot);
  gboolean isDefault = FALSE;
  input.isDefault = gst_structure_get_boolean(properties, "is-default", &isDefault) && isDefault;
  input.isMonitor = Text(properties, "device.class") == "monitor";
  return input;
}

std::optional<size_t> MicrophoneFor(const std::string& cameraPort, const std::vector<SoundInput>& inputs,
                                    const std::vector<std::string>& cameraPorts) {
  auto first = [&](auto&& wanted) -> std::optional<size_t> {
    for (size_t i = 0; i < inputs.size(); ++i)
      if (!inputs[i].isMonitor && wanted(inputs[i])) return i;
    return std::nullopt;
  };
  auto camerasOwn = [&](const SoundInput& in) {
    return !in.usbPort.empty() && std::find(cameraPorts.begin(), cameraPorts.end(), in.usbPort) != cameraPorts.end();
  };
  if (!cameraPort.empty())
    if (auto own = first([&](const SoundInput& in) { return in.usbPort == cameraPort; })) return own;
  if (auto chosen = first([](const SoundInput& in) { return in.isDefault; })) return chosen;
  if (auto free = first([&](const SoundInput& in) { return !camerasOwn(in); })) return free;
  return first([](const SoundInput&) { return true; });
}

}  // namespace vidmora
