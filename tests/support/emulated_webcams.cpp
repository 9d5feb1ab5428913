#include "tests/support/emulated_webcams.h"

#include <QDialog>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "capture/camera_devices.h"
#include "capture/feeds/view.h"
#include "tests/support/file_checks.h"

namespace vidmora::test {

bool RunOnEmulatedWebcams(const std::vector<std::pair<std::string, std::string>>& settings) {
  const char* preloaded = std::getenv("LD_PRELOAD");
  if (preloaded && std::strstr(preloaded, EMULATED_WEBCAMS_LIBRARY)) return true;
  for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
  setenv("LD_PRELOAD", EMULATED_WEBCAMS_LIBRARY, 1);
  // The same command line again: arguments are NUL-separated in /proc/self/cmdline.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<char*> argv;
  for (size_t at = 0; at < line.size(); at += std::strlen(line.c_str() + at) + 1)
    argv.push_back(const_cast<char*>(line.c_str() + at));
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  std::perror("running the tests again on the emulated webcams");
  std::_Exit(127);
}

ProgramOnWebcams::ProgramOnWebcams()
    : answers([](QDialog& dialog) { dialog.accept(); }), engine(CaptureEngine::ThisMachine()) {
  TestSystemOptions options;
  options.devices = CameraDeviceFactory(engine);
  app = std::make_unique<TestSystem>(options);
  app->start();
}

ProgramOnWebcams::~ProgramOnWebcams() { app.reset(); }

CameraView& ProgramOnWebcams::view(int slot) {
  return *app->widget(Window::Main, "视频设备" + std::to_string(slot))->findChild<CameraView*>();
}

std::filesystem::path ProgramOnWebcams::recording(int slot) const {
  return std::filesystem::path(app->home()) / "Vidmora" / "2012年12月17日" /
         ("(" + std::to_string(slot) + ")2012年12月17日19时38分41秒.avi");
}

bool ProgramOnWebcams::showFourSlots() {
  for (int i = 0; i < 3; ++i) app->click("摄像头数");
  for (int slot = 1; slot <= 4; ++slot)
    if (!WaitFor([&] { return view(slot).framesShown() > 2; }, 30000)) return false;
  return true;
}

void ProgramOnWebcams::recordEverySlot() {
  app->click("停止按钮");
  app->click("录像按钮");
  for (int slot = 2; slot <= 4; ++slot) {
    const std::string radio = "镜头" + std::to_string(slot) + "单选框";
    app->sys().ui.setChecked(Window::Main, radio, true);
    app->click("录像按钮1");
    app->sys().ui.setChecked(Window::Main, radio, false);
  }
}

bool ProgramOnWebcams::stopRecording() {
  app->click("停止按钮");
  return WaitFor([&] { return engine.recordings().status().empty(); }, 30000);
}

}  // namespace vidmora::test
