// Which sound input records with which camera: a webcam's own microphone (the same USB device as
// its video node), else the desktop's default input, as the device providers report them.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <optional>

#include "capture/cameras/camera_microphone.h"
#include "capture/gst/holders.h"
#include "capture/gst/gst_init.h"
#include "capture/cameras/usb_port.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

struct Report {
  const char* name;
  const char* properties;  // as gst-device-monitor-1.0 prints them
};

// A webcam on port 1 of the Intel controller, as PulseAudio describes its microphone.
const Report kPulseWebcam{"HD Webcam C270 Mono",
                          "pulse-proplist, device.api=(string)alsa, device.class=(string)sound, alsa.card=(string)1, "
                          "sysfs.path=(string)/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.2/sound/card1, "
                          "device.bus_path=(string)pci-0000:00:14.0-usb-0:1:1.2, device.bus=(string)usb, "
                          "alsa.long_card_name=(string)\"HD Webcam C270 at usb-0000:00:14.0-1, high speed\", "
                          "is-default=(boolean)false"};
// The same webcam's microphone where the sound server names only its udev path.
const Report kPulseByBusPath{"HD Webcam C270 Mono",
                             "pulse-proplist, device.api=(string)alsa, device.class=(string)sound, "
                             "device.bus_path=(string)pci-0000:00:14.0-usb-0:1:1.2, is-default=(boolean)false"};
// A second webcam behind a hub (port 3.2), as ALSA's own provider reports it: the display name is
// the card's long name.
const Report kAlsaBehindHub{"USB Camera at usb-0000:00:14.0-3.2, high speed",
                            "alsa-proplist, device.api=(string)alsa, device.class=(string)sound, alsa.card=(int)2, "
                            "alsa.card_name=(string)\"USB Camera\", alsa.driver_name=(string)USB-Audio"};
// The same, with a card name that gives nothing away: found through sysfs by the card number.
const Report kAlsaCardOnly{"USB Camera", "alsa-proplist, device.api=(string)alsa, device.class=(string)sound, alsa.card=(int)2"};
// PipeWire's node of the first webcam's microphone.
const Report kPipeWireWebcam{"HD Webcam C270 Mono",
                             "pipewire-proplist, media.class=(string)Audio/Source, api.alsa.card=(string)1, "
                             "api.alsa.card.longname=(string)\"HD Webcam C270 at usb-0000:00:14.0-1, high speed\""};
// The laptop's own microphone, the desktop's default input.
const Report kBuiltInDefault{"Built-in Audio Analog Stereo",
                             "pulse-proplist, device.api=(string)alsa, device.class=(string)sound, alsa.card=(string)0, "
                             "sysfs.path=(string)/devices/pci0000:00/0000:00:1f.3/sound/card0, "
                             "device.bus_path=(string)pci-0000:00:1f.3, is-default=(boolean)true"};
const Report kBuiltIn{"Built-in Audio Analog Stereo",
                      "pulse-proplist, device.api=(string)alsa, device.class=(string)sound, alsa.card=(string)0, "
                      "sysfs.path=(string)/devices/pci0000:00/0000:00:1f.3/sound/card0, is-default=(boolean)false"};
// What the speakers play, offered as an input by the sound server: never a microphone, even as
// the default.
const Report kMonitor{"Monitor of Built-in Audio",
                      "pulse-proplist, device.api=(string)alsa, device.class=(string)monitor, "
                      "sysfs.path=(string)/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.2/sound/card1, "
                      "is-default=(boolean)true"};

constexpr const char* kWebcamPort = "usb-0000:00:14.0-1";     // its V4L2 bus_info
constexpr const char* kHubCameraPort = "usb-0000:00:14.0-3.2";
constexpr const char* kMicLessPort = "usb-0000:00:14.0-4";

class CameraMicrophone : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGstreamer();
    // The kernel's view of sound card 2: a link from its class entry to the USB interface.
    const fs::path device = sysfs_ / "devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3.2/1-3.2:1.3";
    fs::create_directories(device);
    fs::create_directories(sysfs_ / "class/sound/card2");
    fs::create_directory_symlink("../../../devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3.2/1-3.2:1.3",
                                 sysfs_ / "class/sound/card2/device");
  }

  std::vector<SoundInput> Inputs(const std::vector<Report>& reports) const {
    std::vector<SoundInput> inputs;
    for (const Report& r : reports) {
      Owned<GstStructure> props(gst_structure_from_string(r.properties, nullptr));
      EXPECT_TRUE(props) << r.properties;
      inputs.push_back(SoundInputFromProperties(r.name, props.get(), sysfs_.string()));
    }
    return inputs;
  }

  QTemporaryDir root_;
  const fs::path sysfs_ = fs::path(root_.path().toStdString()) / "sys";
};

TEST_F(CameraMicrophone, EveryReportNamesTheUsbPortOfItsDevice) {
  const std::vector<SoundInput> inputs =
      Inputs({kPulseWebcam, kPulseByBusPath, kAlsaBehindHub, kAlsaCardOnly, kPipeWireWebcam, kBuiltInDefault});
  EXPECT_EQ(inputs[0].usbPort, kWebcamPort);
  EXPECT_EQ(inputs[1].usbPort, kWebcamPort);
  EXPECT_EQ(inputs[2].usbPort, kHubCameraPort);
  EXPECT_EQ(inputs[3].usbPort, kHubCameraPort);
  EXPECT_EQ(inputs[4].usbPort, kWebcamPort);
  EXPECT_EQ(inputs[5].usbPort, "");
  EXPECT_TRUE(inputs[5].isDefault);
  EXPECT_FALSE(inputs[0].isDefault);
}

struct Choice {
  const char* what;
  std::vector<Report> inputs;
  const char* cameraPort;
  std::optional<size_t> chosen;
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.what; }

class MicrophoneChoice : public CameraMicrophone, public ::testing::WithParamInterface<Choice> {};

TEST_P(MicrophoneChoice, TakesTheCamerasOwnMicrophoneElseTheDefaultInput) {
  const Choice& c = GetParam();
  const std::vector<std::string> cameraPorts{kWebcamPort, kHubCameraPort, kMicLessPort};
  EXPECT_EQ(MicrophoneFor(c.cameraPort, Inputs(c.inputs), cameraPorts), c.chosen) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, MicrophoneChoice,
    ::testing::Values(
        Choice{"the webcam's own, though the default comes first", {kBuiltInDefault, kPulseWebcam, kAlsaBehindHub}, kWebcamPort, 1},
        Choice{"behind a hub, by ALSA's long name", {kBuiltInDefault, kPulseWebcam, kAlsaBehindHub}, kHubCameraPort, 2},
        Choice{"behind a hub, by the card's sysfs link", {kPulseWebcam, kAlsaCardOnly}, kHubCameraPort, 1},
        Choice{"PipeWire's node of it", {kBuiltIn, kPipeWireWebcam}, kWebcamPort, 1},
        Choice{"a camera without one: the default input", {kPulseWebcam, kBuiltInDefault}, kMicLessPort, 1},
        Choice{"no default named: an input that is no camera's", {kPulseWebcam, kAlsaBehindHub, kBuiltIn}, kMicLessPort, 2},
        Choice{"only other cameras' microphones: the first", {kAlsaBehindHub, kPulseWebcam}, kMicLessPort, 0},
        Choice{"a camera that is not on USB: the default input", {kPulseWebcam, kBuiltInDefault}, "", 1},
        Choice{"a monitor is never a microphone, even its card's", {kMonitor, kBuiltIn}, kWebcamPort, 1},
        Choice{"no input but a monitor: none", {kMonitor}, kWebcamPort, std::nullopt},
        Choice{"no input at all: none", {}, kWebcamPort, std::nullopt}));

TEST(UsbPort, ReadsThePortFromEachFormOnlyWhereOneIsNamed) {
  EXPECT_EQ(UsbPortOfSysfsPath("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.4/1-1.4.1/1-1.4.1:1.0/video4linux/video0"),
            "usb-0000:00:14.0-1.4.1");
  EXPECT_EQ(UsbPortOfSysfsPath("/devices/platform/soc/3f980000.usb/usb1/1-1/1-1.3/1-1.3:1.3/sound/card1"),
            "usb-3f980000.usb-1.3");
  EXPECT_EQ(UsbPortOfSysfsPath("/devices/pci0000:00/0000:00:1f.3/sound/card0"), "");
  EXPECT_EQ(UsbPortOfSysfsPath("/devices/pci0000:00/0000:00:14.0/usb1"), "");
  EXPECT_EQ(UsbPortOfBusPath("platform-3f980000.usb-usb-0:1.3:1.3"), "usb-3f980000.usb-1.3");
  EXPECT_EQ(UsbPortOfBusPath("pci-0000:00:1f.3"), "");
  EXPECT_EQ(UsbPortInCardName("HDA Intel PCH at 0xf7f10000 irq 32"), "");
  EXPECT_EQ(UsbPortInCardName("USB Camera at usb-0000:00:14.0-3.2, high speed"), kHubCameraPort);
}

TEST(UsbPort, AVideoNodesPortIsFoundThroughItsRelativeLinksInSysfs) {
  // As the kernel lays it out: the class entry links to the node's folder below its USB
  // interface, and that folder's "device" links up to the interface, relative to where it really is.
  QTemporaryDir root;
  const fs::path sysfs = fs::path(root.path().toStdString()) / "sys";
  const std::string interface = "devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3.2/1-3.2:1.0";
  fs::create_directories(sysfs / interface / "video4linux/video2");
  fs::create_directories(sysfs / "class/video4linux");
  fs::create_directory_symlink("../../" + interface + "/video4linux/video2", sysfs / "class/video4linux/video2");
  fs::create_directory_symlink("../../../1-3.2:1.0", sysfs / interface / "video4linux/video2/device");

  EXPECT_EQ(UsbPortOfVideoNode(sysfs.string(), "/dev/video2"), kHubCameraPort);
  EXPECT_EQ(UsbPortOfVideoNode(sysfs.string(), "/dev/video0"), "");  // no such node
}

}  // namespace
}  // namespace vidmora::test
