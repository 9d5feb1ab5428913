#pragma once
// Tests on the emulated USB webcams (tests/emulator): the test program runs itself again with the
// emulator preloaded, since only a preloaded library can stand in for /dev/video0..3.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capture/engine.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/test_system.h"

namespace vidmora {
class CameraView;
}

namespace vidmora::test {

// The emulated webcams a suite of tests runs on, with `settings` (the emulator's fault variables).
// Declared beside the suite; before any test runs, the test program runs itself again on the
// webcams of the suite it was asked for (CTest asks for one test at a time). Asked for several
// suites at once, it runs each suite in a process of its own.
class EmulatedWebcams {
 public:
  using Settings = std::vector<std::pair<std::string, std::string>>;
  explicit EmulatedWebcams(std::string suite, Settings settings = {});
  // Whether this process runs on the webcams set up for this suite.
  bool running() const;

 private:
  std::string suite_;
};

// The whole program on the machine's cameras, as main() builds it: here the emulated webcams,
// found by probing /dev/video*.
class ProgramOnWebcams {
 public:
  ProgramOnWebcams();
  ~ProgramOnWebcams();

  CameraView& view(int slot);
  // The first file of a slot's recording.
  std::filesystem::path recording(int slot) const;
  // Waits until a recording other than `file` runs and returns its file; empty if none does.
  std::filesystem::path recordingOtherThan(const std::filesystem::path& file, int ms = 20000);
  // Shows all four slots and waits until each shows moving pictures; false if one does not.
  bool showFourSlots();
  // Records every slot: Record for slot 1, then each slot's radio button and the camera record button.
  void recordEverySlot();
  // Stops every recording and waits until each has completed its file; false if one does not.
  bool stopRecording();

  DialogAnswers answers;
  CaptureEngine engine;
  std::unique_ptr<TestSystem> app;
};

}  // namespace vidmora::test
