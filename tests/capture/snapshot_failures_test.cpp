// A snapshot that cannot be saved says so over the slot's picture, writes nothing and breaks
// nothing; once the cause is gone the next 拍照 saves and takes the complaint back. On the real
// window, a synthetic camera and real folders in a temporary home.
#include <QDialog>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "capture/failures.h"
#include "capture/feeds/view.h"
#include "system/camera_slots.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/ffprobe.h"
#include "tests/support/file_checks.h"
#include "tests/support/synthetic_engine.h"
#include "tests/support/test_system.h"
#include "tests/support/unwritable_folder.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

constexpr const char* kDay = "2012年12月17日";
constexpr const char* kPictureName = "(1)2012年12月17日19时38分41秒.bmp";

// Every file below `folder`, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), folder).string());
  return files;
}

fs::path HomeNow() { return fs::path(qgetenv("HOME").toStdString()); }

// One reason a picture cannot be saved: `block` puts it in place in the program's home and
// returns what takes it away again.
struct Cause {
  const char* name;
  std::function<std::function<void()>(const fs::path& home)> block;
  std::set<std::string> filesLeft;  // what the home holds while blocked: the cause's own files
};

void PrintTo(const Cause& cause, std::ostream* out) { *out << cause.name; }

const Cause kCauses[] = {
    {"PlainFileWhereThePictureFolderBelongs",
     [](const fs::path& home) -> std::function<void()> {
       std::ofstream(home / "摄像头拍照") << "not a folder";
       return [home] { fs::remove(home / "摄像头拍照"); };
     },
     {"摄像头拍照"}},
    {"ReadOnlyDayFolder",
     [](const fs::path& home) -> std::function<void()> {
       fs::create_directories(home / "摄像头拍照" / kDay);
       auto folder = std::make_shared<UnwritableFolder>(home / "摄像头拍照" / kDay);
       return [folder] { folder->restore(); };
     },
     {}},
    {"MissingHome",
     [](const fs::path& home) -> std::function<void()> {
       qputenv("HOME", (home / "gone").string().c_str());  // the test system puts HOME back at its end
       return [home] { fs::create_directory(home / "gone"); };
     },
     {}},
};

class SnapshotFailureTest : public ::testing::TestWithParam<Cause> {
 protected:
  void SetUp() override {
    TestSystemOptions options;
    options.devices = synthetic.devices();
    app = std::make_unique<TestSystem>(options);
    app->start();
    view = app->widget(Window::Main, "视频设备1")->findChild<CameraView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return view->framesShown() > 0; }, 10000));
  }
  void TearDown() override { app.reset(); }

  DialogAnswers answers{[](QDialog& dialog) { dialog.accept(); }};
  SyntheticEngine synthetic{1};
  std::unique_ptr<TestSystem> app;
  CameraView* view = nullptr;
};

TEST_P(SnapshotFailureTest, SaysSoOverThePictureAndSavesOnceTheCauseIsGone) {
  const fs::path home = app->home();
  std::function<void()> cure = GetParam().block(home);

  app->click("拍照按钮");
  EXPECT_EQ(view->failureShown(), kFailureCannotSave);
  EXPECT_EQ(FilesBelow(home), GetParam().filesLeft) << "a failed snapshot left something behind";
  const long long shown = view->framesShown();
  EXPECT_TRUE(WaitFor([&] { return view->framesShown() > shown + 2; })) << "the picture stopped";

  cure();
  app->click("拍照按钮");
  const fs::path saved = HomeNow() / "摄像头拍照" / kDay / kPictureName;
  EXPECT_THAT(Ffprobe("-show_entries stream=codec_name -of csv=p=0", saved), StartsWith("bmp"));
  EXPECT_EQ(view->failureShown(), "");
}

INSTANTIATE_TEST_SUITE_P(Causes, SnapshotFailureTest, ::testing::ValuesIn(kCauses),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture line holds one text: a snapshot's complaint may cover a recording's, and a saved
// picture gives the recording's back, which stays until a capture starts again.
TEST_F(CaptureTest, ASavedPictureGivesBackTheRecordingFailureItsComplaintCovered) {
  CameraDevice& d = previewing();
  EXPECT_FALSE(d.StartCapture({.file = "d:\\Vidmora\\missing\\(1)a.avi", .framePeriodMs = 66, .limitSeconds = 1200}));
  EXPECT_EQ(view(d).failureShown(), kFailureCannotCreate);

  EXPECT_FALSE(d.SaveFrame("d:\\Vidmora\\missing\\(1)a.bmp"));
  EXPECT_EQ(view(d).failureShown(), kFailureCannotSave);
  EXPECT_FALSE(d.SaveFrame("d:\\Vidmora\\missing\\(1)b.bmp"));
  EXPECT_TRUE(d.SaveFrame("d:\\Vidmora\\day\\(1)a.bmp"));
  EXPECT_EQ(view(d).failureShown(), kFailureCannotCreate);

  ASSERT_TRUE(Record(d, "(1)a.avi"));
  EXPECT_EQ(view(d).failureShown(), "");
  EXPECT_FALSE(d.SaveFrame("d:\\Vidmora\\missing\\(1)c.bmp"));
  EXPECT_TRUE(d.SaveFrame("d:\\Vidmora\\day\\(1)b.bmp"));
  EXPECT_EQ(view(d).failureShown(), "") << "the failure the capture start cleared came back";
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
}

}  // namespace
}  // namespace vidmora::test
