#pragma once
#include <optional>
#include <string>
#include <vector>

typedef struct _GstStructure GstStructure;

namespace vidmora {

// A sound input as a device provider (PulseAudio, PipeWire, ALSA) reports it.
struct SoundInput {
  std::string name;
  std::string usbPort;     // see usb_port.h; "" when it is not a USB device or none is named
  bool isDefault = false;  // the desktop's default input
  bool isMonitor = false;  // a sound server's monitor of its own output, never a microphone
};

// The facts in a sound input's properties. Where they name only an ALSA card number, the card's
// USB port is looked up under `sysfsRoot`.
SoundInput SoundInputFromProperties(const std::string& name, const GstStructure* properties,
                                    const std::string& sysfsRoot = "/sys");

// Which of `inputs` records with the camera on USB port `cameraPort`: the microphone on the same
// USB device; for a camera without one, the desktop's default input, else the first input that is
// no camera's own (`cameraPorts`), else the first input. Empty when there is no input at all.
std::optional<size_t> MicrophoneFor(const std::string& cameraPort, const std::vector<SoundInput>& inputs,
                                    const std::vector<std::string>& cameraPorts);

}  // namespace vidmora
