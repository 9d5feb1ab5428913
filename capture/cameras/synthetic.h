#pragma once
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture/cameras/catalog.h"

namespace vidmora {

// Synthetic cameras for demos and tests: live test pictures with a running clock, 30 frames/s, raw
// and Motion JPEG at 320x240, 640x480 and 1280x720, each with a test-tone microphone. They can be
// pulled out and plugged in again: a running source then fails the way an unplugged USB camera's
// does.
class SyntheticCameras : public CameraSource {
 public:
  static constexpr int kMost = 4;

  explicit SyntheticCameras(int count);
  ~SyntheticCameras() override;
  SyntheticCameras(const SyntheticCameras&) = delete;
  SyntheticCameras& operator=(const SyntheticCameras&) = delete;

  // How many VIDMORA_TEST_CAMERAS=N asks for: 1 to 4, else none.
  static int Requested();
  // What to say when VIDMORA_TEST_CAMERAS is set but does not read, and is therefore ignored;
  // empty when it reads or is not set.
  static std::string RequestIgnored();

  std::vector<Camera> cameras() override;
  // Camera `number` (1 to count) and its microphone leave the machine, or come back.
  void setPlugged(int number, bool plugged);

 private:
  struct Made;  // the sources made for one camera, while they exist
  GstElement* track(int number, GstElement* source);

  const int count_;
  std::array<bool, kMost + 1> unplugged_{};
  std::mutex mutex_;  // guards made_: sources are made on the GUI thread, tests unplug from theirs
  std::array<std::unique_ptr<Made>, kMost + 1> made_;
};

}  // namespace vidmora
