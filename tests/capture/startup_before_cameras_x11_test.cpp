// The main window is on the screen before the program has found its cameras; the first preview
// follows once they are found, and a recording started the moment they are still records. On the
// real windows under the X server, with a synthetic camera whose discovery waits for the test.
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

#include "capture/camera_devices.h"
#include "capture/engine.h"
#include "capture/cameras/synthetic.h"
#include "capture/feeds/view.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/ffprobe.h"
#include "tests/support/file_checks.h"
#include "tests/support/recording_progress.h"
#include "tests/support/test_system.h"

// After gtest and Qt: Xlib defines None, Bool, Status and the like.
#include <X11/Xlib.h>

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

// A machine whose cameras take their time to be found: the first look for them (on the engine's
// worker thread) lasts until the test lets it end. Should a program wait for them before its
// window, the look ends by itself after a while, so that the test fails instead of hanging.
class SlowToFind : public CameraSource {
 public:
  explicit SlowToFind(std::shared_ptr<CameraSource> cameras) : cameras_(std::move(cameras)) {}
  std::vector<Camera> cameras() override {
    std::unique_lock lock(mutex_);
    let_.wait_for(lock, std::chrono::seconds(30), [this] { return found_; });
    return cameras_->cameras();
  }
  void letThemBeFound() {
    {
      std::lock_guard lock(mutex_);
      found_ = true;
    }
    let_.notify_all();
  }

 private:
  const std::shared_ptr<CameraSource> cameras_;
  std::mutex mutex_;
  std::condition_variable let_;
  bool found_ = false;
};

// Whether another client of the X server sees the window mapped and viewable.
bool ViewableOnTheServer(WId window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XWindowAttributes attributes{};
  const bool viewable = XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
  XCloseDisplay(display);
  return viewable;
}

// The real windows and devices on two synthetic cameras that are found only when the test says.
class StartUpBeforeCameras : public ::testing::Test {
 protected:
  StartUpBeforeCameras() {
    TestSystemOptions options;
    options.devices = CameraDeviceFactory(engine);
    app = std::make_unique<TestSystem>(options);
  }
  ~StartUpBeforeCameras() override {
    app.reset();
    slow->letThemBeFound();  // whatever failed, the worker is let go before the engine waits for it
  }
  CameraView* view(int slot) {
    return app->widget(Window::Main, "视频设备" + std::to_string(slot))->findChild<CameraView*>();
  }

  std::shared_ptr<SlowToFind> slow = std::make_shared<SlowToFind>(std::make_shared<SyntheticCameras>(2));
  CaptureEngine engine{{slow}};
  DialogAnswers answers{[](QDialog& dialog) { dialog.accept(); }};
  std::unique_ptr<TestSystem> app;
};

TEST_F(StartUpBeforeCameras, TheWindowIsShownFirstThenThePreviewAndARecordingStartedAtOnceIsComplete) {
  app->start();
  QWidget* main = app->widget(Window::Main, "");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  EXPECT_TRUE(ViewableOnTheServer(main->winId()));
  EXPECT_FALSE(engine.ready()) << "the window waited for the cameras";
  EXPECT_EQ(view(1)->cameraShown(), "");
  EXPECT_EQ(view(1)->framesShown(), 0);

  // Found now; the device hears of it only through the event loop, which has not run yet: the
  // recording asks for its camera while the binding still waits.
  slow->letThemBeFound();
  app->click("停止按钮");
  app->click("录像按钮");
  const fs::path file = fs::path(app->home()) / "Vidmora" / "2012年12月17日" / "(1)2012年12月17日19时38分41秒.avi";
  EXPECT_EQ(view(1)->cameraShown(), "test:1");
  ASSERT_TRUE(WaitForRecordedFrames(engine, file, 20, 20000));
  EXPECT_TRUE(WaitFor([&] { return view(1)->framesShown() > 0; }, 10000)) << "no preview after the cameras were found";

  app->click("停止按钮");
  ASSERT_TRUE(WaitFor([&] { return engine.recordings().status().empty(); }, 30000));
  const Probe probe = ProbeFile(file);
  EXPECT_TRUE(probe.readable);
  EXPECT_GE(probe.videoFrames, 20);
}

// Nobody asks the device anything: the binding noted at start-up is made when the engine's news
// comes round.
TEST_F(StartUpBeforeCameras, ThePreviewComesWithoutAnyUserActionOnceTheCamerasAreFound) {
  app->start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(app->widget(Window::Main, "")));
  EXPECT_EQ(view(1)->framesShown(), 0);

  slow->letThemBeFound();
  EXPECT_TRUE(WaitFor([&] { return view(1)->framesShown() > 0; }, 10000));
  EXPECT_EQ(view(1)->cameraShown(), "test:1");
}

// The second slot is revealed after the cameras were found but before slot 1 heard of it: slot 1
// still gets the first camera, and slot 2 the next one, as when slot 1 bound at once.
TEST_F(StartUpBeforeCameras, ASlotRevealedBeforeSlotOneIsBoundTakesTheNextCamera) {
  app->start();
  slow->letThemBeFound();
  engine.waitUntilReady();
  app->click("摄像头数");  // slot 2, and its source dialog, answered with the camera it offers
  EXPECT_EQ(view(1)->cameraShown(), "test:1");
  EXPECT_EQ(view(2)->cameraShown(), "test:2");
  EXPECT_TRUE(WaitFor([&] { return view(1)->framesShown() > 0 && view(2)->framesShown() > 0; }, 10000));
}

}  // namespace
}  // namespace vidmora::test
