#include "tests/support/emulated_webcams.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "capture/camera_devices.h"
#include "capture/feeds/view.h"
#include "tests/support/before_tests.h"
#include "tests/support/file_checks.h"

namespace vidmora::test {

namespace {

// The program runs itself again with this variable naming the suite whose webcams it runs on.
constexpr const char* kSuiteVariable = "VIDMORA_EMULATED_WEBCAMS_SUITE";

std::map<std::string, EmulatedWebcams::Settings>& Suites() {
  static std::map<std::string, EmulatedWebcams::Settings> suites;
  return suites;
}

bool Preloaded() {
  const char* preloaded = std::getenv("LD_PRELOAD");
  return preloaded && std::strstr(preloaded, EMULATED_WEBCAMS_LIBRARY);
}

// This program's own command line: arguments are NUL-separated in /proc/self/cmdline.
std::vector<std::string> CommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (size_t at = 0; at < line.size(); at += std::strlen(line.c_str() + at) + 1) arguments.emplace_back(line.c_str() + at);
  return arguments;
}

[[noreturn]] void Run(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  std::perror("running the tests again on the emulated webcams");
  std::_Exit(127);
}

[[noreturn]] void RunOnTheWebcamsOf(const std::string& suite, std::vector<std::string> arguments) {
  for (const auto& [name, value] : Suites().at(suite)) setenv(name.c_str(), value.c_str(), 1);
  setenv(kSuiteVariable, suite.c_str(), 1);
  setenv("LD_PRELOAD", EMULATED_WEBCAMS_LIBRARY, 1);
  Run(std::move(arguments));
}

// The suite a filter names: "Suite.Case", or "Prefix/Suite.Case/n" for a parameterised one.
std::string SuiteOf(const std::string& filter) {
  std::string suite = filter.substr(0, filter.find('.'));
  return suite.substr(suite.rfind('/') + 1);
}

// One suite asked for (CTest asks for one test at a time): this process becomes the one on its
// webcams. Several: each suite runs in a child of its own, one after the other.
void RunOnTheWebcamsAskedFor() {
  if (Suites().empty() || Preloaded()) return;  // a test program without suites on the webcams
  const std::string filter = ::testing::GTEST_FLAG(filter);
  const std::string suite = SuiteOf(filter);
  if (filter.find_first_of(":*?-") == std::string::npos) {
    if (!Suites().count(suite)) {
      std::fprintf(stderr, "suite %s declares no emulated webcams to run on\n", suite.c_str());
      std::exit(1);
    }
    RunOnTheWebcamsOf(suite, CommandLine());
  }
  if (Suites().count(suite) && filter.find(':') == std::string::npos) RunOnTheWebcamsOf(suite, CommandLine());
  std::vector<std::string> arguments;
  for (const std::string& argument : CommandLine())
    if (argument.rfind("--gtest_filter=", 0) != 0) arguments.push_back(argument);
  bool failed = false;
  for (const auto& [name, settings] : Suites()) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      arguments.push_back("--gtest_filter=" + name + ".*:*/" + name + ".*");
      RunOnTheWebcamsOf(name, arguments);
    }
    int status = 0;
    failed |= child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  std::exit(failed ? 1 : 0);
}

const bool stepRegistered = BeforeTests(RunOnTheWebcamsAskedFor);

}  // namespace

EmulatedWebcams::EmulatedWebcams(std::string suite, Settings settings) : suite_(std::move(suite)) {
  Suites()[suite_] = std::move(settings);
}

bool EmulatedWebcams::running() const {
  const char* suite = std::getenv(kSuiteVariable);
  return stepRegistered && Preloaded() && suite && suite_ == suite;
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

std::filesystem::path ProgramOnWebcams::recordingOtherThan(const std::filesystem::path& file, int ms) {
  std::filesystem::path other;
  WaitFor(
      [&] {
        for (const RecordingStatus& r : engine.recordings().status())
          if (r.file != file) other = r.file;
        return !other.empty();
      },
      ms);
  return other;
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
