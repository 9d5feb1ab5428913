#pragma once
// Shared by the capture tests: a temporary home directory, four synthetic cameras, a plain widget
// standing for each video device control, and answers for the driver dialogs.
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "capture/device.h"
#include "capture/feeds/view.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/ffprobe.h"
#include "tests/support/file_checks.h"
#include "tests/support/recording_progress.h"
#include "tests/support/synthetic_engine.h"

namespace vidmora::test {

namespace fs = std::filesystem;


// The frame period in microseconds that the AVI main header states.
inline long AviMicroSecPerFrame(const fs::path& file) {
  std::string bytes = ReadFile(file);
  auto at = bytes.find("avih");
  if (at == std::string::npos || at + 12 > bytes.size()) return -1;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 8);
  return long(p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24);
}

// A temporary home directory, four synthetic cameras and up to four device controls.
class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", home_.path().toUtf8());
    qunsetenv("VIDMORA_TIME_SCALE");
    fs::create_directories(home() / "Vidmora" / "day");
    window_.resize(700, 600);
    window_.show();
  }
  void TearDown() override {
    answers_.reset();
    devices_.clear();
    qputenv("HOME", savedHome_);
  }

  fs::path home() const { return fs::path(home_.path().toStdString()); }

  // A new device on its own 320x240 control, as the main window places them.
  CameraDevice& device() {
    auto* control = new QWidget(&window_);
    control->setGeometry(4 + 325 * int(devices_.size() % 2), 40 + 245 * int(devices_.size() / 2), 320, 240);
    control->show();
    controls_.push_back(control);
    devices_.push_back(synthetic_.devices()(*control, int(devices_.size()) % 4 + 1));
    return static_cast<CameraDevice&>(*devices_.back());
  }
  // The picture of a device, as its control shows it.
  CameraView& view(const CameraDevice& d) const {
    for (size_t i = 0; i < devices_.size(); ++i)
      if (devices_[i].get() == &d) return *controls_[i]->findChild<CameraView*>();
    throw std::logic_error("not a device of this test");
  }
  std::string cameraOf(const CameraDevice& d) const { return view(d).cameraShown(); }
  bool bound(const CameraDevice& d) const { return !cameraOf(d).empty(); }
  // Bound to driver 1 and previewing at the program's rate.
  CameraDevice& previewing() {
    CameraDevice& d = device();
    EXPECT_TRUE(d.SelectSource(1));
    EXPECT_TRUE(d.SetPreview(true, 60));
    EXPECT_TRUE(WaitFor([&] { return view(d).framesShown() > 0; }));
    return d;
  }
  void destroy(CameraDevice& d) {
    for (auto& p : devices_)
      if (p.get() == &d) p.reset();
  }

  // The program's own arguments, on a file in the day folder.
  static bool Record(CameraDevice& d, const std::string& name, int limitSeconds = 1200) {
    return d.StartCapture({.file = "d:\\Vidmora\\day\\" + name, .framePeriodMs = 66, .limitSeconds = limitSeconds});
  }
  fs::path recording(const std::string& name) const { return home() / "Vidmora" / "day" / name; }

  // Whether the recording into `name` (in the day folder) takes frames now.
  bool capturing(const std::string& name) const {
    for (const auto& r : synthetic_.engine.recordings().status())
      if (r.file == recording(name)) return r.takingFrames;
    return false;
  }
  // Waits until the recording into `name` (in the day folder) has written `frames` frames; false
  // when it stops taking frames first.
  bool recorded(const std::string& name, long long frames) const {
    return WaitForRecordedFrames(synthetic_.engine, recording(name), frames);
  }
  // No recording runs or completes its file any more.
  bool finished() const { return synthetic_.recordingsFinished(); }
  SyntheticCameras& cameras() { return *synthetic_.cameras; }
  CaptureEngine& engine() { return synthetic_.engine; }

  // Every driver dialog that opens from now on gets `answer`; `dialogsOpened()` counts them.
  void answerDialogs(std::function<void(QDialog&)> answer) {
    answers_.reset();
    answers_ = std::make_unique<DialogAnswers>(std::move(answer));
  }
  int dialogsOpened() const { return answers_ ? answers_->opened() : 0; }

  QWidget window_;

 private:
  QTemporaryDir home_;
  QByteArray savedHome_;
  SyntheticEngine synthetic_{4};  // outlives the devices
  std::vector<QWidget*> controls_;
  std::vector<std::unique_ptr<VideoDevice>> devices_;
  std::unique_ptr<DialogAnswers> answers_;
};

}  // namespace vidmora::test
