#pragma once
#include <string>
#include <string_view>

namespace vidmora {

// The USB port a device is plugged into, written as V4L2 drivers write it in a camera's bus_info
// and as the USB sound driver writes it in a card's long name: "usb-<controller>-<port path>",
// e.g. "usb-0000:00:14.0-1.2". A webcam's video node and its microphone's sound card are two
// interfaces of one USB device, so they share it. Each returns "" when its input names no USB port.

// From a sysfs path below the device: "/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.2/1-1.2:1.3/sound/card1".
std::string UsbPortOfSysfsPath(std::string_view path);

// From udev's path id: "pci-0000:00:14.0-usb-0:1.2:1.3".
std::string UsbPortOfBusPath(std::string_view busPath);

// From a sound card's long name: "HD Webcam C270 at usb-0000:00:14.0-1.2, high speed".
std::string UsbPortInCardName(std::string_view longName);

// The USB port of the camera behind video node `node` ("/dev/video2"), from its device's sysfs
// path under `sysfsRoot` (normally "/sys"); known without opening the node, so also while another
// program holds it.
std::string UsbPortOfVideoNode(const std::string& sysfsRoot, const std::string& node);

// The sysfs path of sound card `card` under `sysfsRoot` (normally "/sys"), "" if there is none.
std::string SoundCardSysfsPath(const std::string& sysfsRoot, int card);

}  // namespace vidmora
