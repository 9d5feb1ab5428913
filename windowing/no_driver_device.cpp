#include <string>

#include "windowing/device_factory.h"

namespace vidmora {
namespace {

// What a video device is without a capture driver: it accepts nothing and says why.
class NoDriverDevice : public VideoDevice {
 public:
  bool SelectSource(int n) override { return fail("no capture driver " + std::to_string(n)); }
  bool ShowSourceDialog() override { return fail("no capture driver bound"); }
  bool ShowFormatDialog() override { return fail("no capture driver bound"); }
  bool ShowCompressionDialog() override { return fail("no capture driver bound"); }
  bool SetPreview(bool, int) override { return fail("no capture driver bound"); }
  bool StartCapture(const CaptureRequest&) override { return fail("no capture driver bound"); }
  bool ResumeCapture() override { return fail("no capture driver bound"); }
  bool SaveFrame(const std::string&) override { return fail("no frame to save"); }
  bool AbortCapture() override { return fail("no capture running"); }
  DeviceChoices choices() const override { return {}; }
  bool RestoreChoices(const DeviceChoices&) override { return fail("no capture driver 1"); }
  int source() const override { return 0; }
  std::string failureText() const override { return failure_; }
  bool capturing() const override { return false; }

 private:
  bool fail(std::string text) {
    failure_ = std::move(text);
    return false;
  }
  std::string failure_;
};

}  // namespace

DeviceFactory NoDriverDeviceFactory() {
  return [](QWidget&, int) -> std::unique_ptr<VideoDevice> { return std::make_unique<NoDriverDevice>(); };
}

}  // namespace vidmora
