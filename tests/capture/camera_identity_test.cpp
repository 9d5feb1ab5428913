// Which cameras the device providers' reports stand for: one entry per physical camera, under an
// identity that survives a replug on another node.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include "capture/cameras/camera_identity.h"
#include "capture/gst/holders.h"
#include "capture/gst/gst_init.h"

namespace vidmora::test {
namespace {

struct CameraReport {
  const char* api;
  const char* name;
  const char* properties;  // as gst-device-monitor-1.0 prints them
};

std::vector<CameraFacts> Facts(const std::vector<CameraReport>& reports) {
  EnsureGstreamer();
  std::vector<CameraFacts> facts;
  for (const CameraReport& r : reports) {
    Owned<GstStructure> props(gst_structure_from_string(r.properties, nullptr));
    facts.push_back(FactsFromProperties(r.api, r.name, props.get()));
  }
  return facts;
}

const CameraReport kV4l2Udev{"v4l2", "HD Webcam C270",
                       "v4l2deviceprovider, udev-probed=(boolean)true, device.bus_path=(string)pci-0000:00:14.0-usb-0:1:1.0, "
                       "device.api=(string)v4l2, device.path=(string)/dev/video0, v4l2.device.card=(string)\"HD Webcam C270\", "
                       "v4l2.device.bus_info=(string)usb-0000:00:14.0-1"};
const CameraReport kPipeWire{"GstPipeWireDevice", "HD Webcam C270 (V4L2)",
                       "pipewire-proplist, device.api=(string)v4l2, api.v4l2.path=(string)/dev/video0, "
                       "api.v4l2.cap.bus_info=(string)usb-0000:00:14.0-1, object.path=(string)v4l2:/dev/video0"};
const CameraReport kPipeWireByNodeOnly{"GstPipeWireDevice", "HD Webcam C270 (V4L2)",
                                 "pipewire-proplist, device.api=(string)v4l2, api.v4l2.path=(string)/dev/video0"};
const CameraReport kOtherV4l2{"v4l2", "Integrated Camera",
                        "v4l2deviceprovider, device.api=(string)v4l2, device.path=(string)/dev/video2, "
                        "v4l2.device.bus_info=(string)usb-0000:00:14.0-7"};
const CameraReport kLibcamera{"GstLibcameraDevice", "Raspberry Pi Camera", "libcamera-proplist, api.libcamera.location=(int)2"};

struct FoldCase {
  const char* what;
  std::vector<CameraReport> reports;
  std::vector<size_t> kept;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.what; }

class CameraFolding : public ::testing::TestWithParam<FoldCase> {};

TEST_P(CameraFolding, KeepsOneEntryPerCameraPreferringTheDirectDevice) {
  EXPECT_EQ(DistinctCameras(Facts(GetParam().reports)), GetParam().kept) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, CameraFolding,
    ::testing::Values(FoldCase{"v4l2 then PipeWire, same bus", {kV4l2Udev, kPipeWire}, {0}},
                      FoldCase{"PipeWire first", {kPipeWire, kV4l2Udev}, {1}},
                      FoldCase{"PipeWire naming only the node", {kPipeWireByNodeOnly, kOtherV4l2, kV4l2Udev}, {1, 2}},
                      FoldCase{"PipeWire alone stays", {kPipeWire}, {0}},
                      FoldCase{"two cameras and a libcamera one", {kV4l2Udev, kLibcamera, kOtherV4l2, kPipeWire}, {0, 1, 2}}));

TEST(CameraIdentity, NamesTheUsbPortSoThatAnotherNodeIsTheSameCamera) {
  std::vector<CameraFacts> facts = Facts({kV4l2Udev, kPipeWire, kLibcamera});
  EXPECT_EQ(CameraIdentity(facts[0]), "device:HD Webcam C270@usb-0000:00:14.0-1");
  CameraFacts replugged = facts[0];
  replugged.node = "/dev/video4";
  EXPECT_EQ(CameraIdentity(replugged), CameraIdentity(facts[0]));
  EXPECT_EQ(CameraIdentity(facts[2]), "device:Raspberry Pi Camera");
  CameraFacts noBus{"v4l2", "Cam", "", "/dev/video1"};
  EXPECT_EQ(CameraIdentity(noBus), "device:Cam@/dev/video1");
}

}  // namespace
}  // namespace vidmora::test
