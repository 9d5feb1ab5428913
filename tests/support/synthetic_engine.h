#pragma once
// A capture engine on synthetic cameras only, which a test can pull out and plug in again.
#include <memory>

#include "capture/camera_devices.h"
#include "capture/engine.h"
#include "capture/cameras/synthetic.h"

namespace vidmora::test {

struct SyntheticEngine {
  explicit SyntheticEngine(int count)
      : cameras(std::make_shared<SyntheticCameras>(count)), engine(std::vector<std::shared_ptr<CameraSource>>{cameras}) {
    // The tests of the devices bind at once, as they do once the program has found its cameras.
    engine.waitUntilReady();
  }

  DeviceFactory devices() { return CameraDeviceFactory(engine); }
  // Every recording has completed its file and is gone.
  bool recordingsFinished() const { return engine.recordings().status().empty(); }

  std::shared_ptr<SyntheticCameras> cameras;
  CaptureEngine engine;
};

}  // namespace vidmora::test
