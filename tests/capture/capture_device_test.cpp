// The video device on synthetic cameras: binding, preview, dialogs and saved frames.
#include <QComboBox>
#include <QImage>
#include <QSlider>
#include <QSpinBox>

#include "capture/feeds/feed.h"
#include "capture/feeds/view.h"
#include "tests/support/capture_fixture.h"

namespace vidmora::test {
namespace {

using DeviceTest = CaptureTest;

TEST_F(DeviceTest, UnboundDeviceRefusesEverythingButTheCompressionDialog) {
  CameraDevice& d = device();
  answerDialogs([](QDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(d.ShowSourceDialog());
  EXPECT_FALSE(d.ShowFormatDialog());
  EXPECT_EQ(dialogsOpened(), 0);
  EXPECT_TRUE(d.ShowCompressionDialog());
  EXPECT_EQ(dialogsOpened(), 1);
  EXPECT_FALSE(d.SetPreview(true, 60));
  EXPECT_FALSE(d.SaveFrame("d:\\Vidmora\\day\\a.bmp"));
  EXPECT_FALSE(Record(d, "a.avi"));
  EXPECT_TRUE(finished());  // no recording was started
  EXPECT_FALSE(fs::exists(recording("a.avi")));
  EXPECT_FALSE(d.failureText().empty());
  // A recording that cannot start says so on the picture.
  EXPECT_FALSE(view(d).failureShown().empty());
  EXPECT_TRUE(d.AbortCapture());
  EXPECT_EQ(d.source(), 0);
}

TEST_F(DeviceTest, WalksFromUnboundThroughPreviewAndCaptureBackToPreview) {
  CameraDevice& d = device();
  EXPECT_FALSE(bound(d));
  ASSERT_TRUE(d.SelectSource(1));
  EXPECT_TRUE(bound(d));
  EXPECT_EQ(d.source(), 1);
  EXPECT_EQ(view(d).framesShown(), 0);  // bound, but no preview yet
  ASSERT_TRUE(d.SetPreview(true, 60));
  ASSERT_TRUE(WaitFor([&] { return view(d).framesShown() > 2; }));
  ASSERT_TRUE(Record(d, "a.avi"));
  EXPECT_TRUE(capturing("a.avi"));
  // The picture keeps moving while the capture runs.
  const long long before = view(d).framesShown();
  EXPECT_TRUE(WaitFor([&] { return view(d).framesShown() > before + 3; }));
  EXPECT_TRUE(d.AbortCapture());
  EXPECT_FALSE(capturing("a.avi"));
  const long long after = view(d).framesShown();
  EXPECT_TRUE(WaitFor([&] { return view(d).framesShown() > after + 3; }));
  EXPECT_TRUE(d.AbortCapture());  // idle: nothing happens
}

TEST_F(DeviceTest, SourceNumbersOutsideOneToElevenChangeNothing) {
  CameraDevice& d = previewing();
  const std::string camera = cameraOf(d);
  for (int n : {0, 12, -1, 1000}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(d.SelectSource(n));
    EXPECT_TRUE(bound(d));
    EXPECT_EQ(d.source(), 1);
    EXPECT_EQ(cameraOf(d), camera);
  }
  // The picture still moves: the binding and its preview were never touched.
  const long long shown = view(d).framesShown();
  EXPECT_TRUE(WaitFor([&] { return view(d).framesShown() > shown + 2; }));
}

TEST_F(DeviceTest, FailedBindingLeavesTheDeviceUnboundWithItsOldSourceNumber) {
  for (int n : {2, 7, 11}) {
    SCOPED_TRACE(n);
    CameraDevice& d = previewing();
    EXPECT_FALSE(d.SelectSource(n));
    EXPECT_FALSE(bound(d));
    EXPECT_EQ(d.source(), 1);
    EXPECT_FALSE(d.SaveFrame("d:\\Vidmora\\day\\x.bmp"));
    EXPECT_TRUE(d.SelectSource(1));  // driver 1 binds again
    destroy(d);
  }
}

TEST_F(DeviceTest, WithoutCamerasDriverOneDoesNotBind) {
  for (int n = 1; n <= 4; ++n) cameras().setPlugged(n, false);
  CameraDevice& d = device();
  EXPECT_FALSE(d.SelectSource(1));
  EXPECT_FALSE(bound(d));
  EXPECT_EQ(d.source(), 0);
}

TEST_F(DeviceTest, EachNewlyBoundDeviceGetsACameraNoOtherDeviceShows) {
  CameraDevice& a = previewing();
  CameraDevice& b = previewing();
  CameraDevice& c = previewing();
  EXPECT_EQ(cameraOf(a), "test:1");
  EXPECT_EQ(cameraOf(b), "test:2");
  EXPECT_EQ(cameraOf(c), "test:3");
}

TEST_F(DeviceTest, SourceDialogOffersAnUnshownCameraAndCancelChangesNothing) {
  CameraDevice& a = previewing();
  CameraDevice& b = previewing();
  ASSERT_EQ(cameraOf(b), "test:2");
  // Pre-selected: the camera the device shows; a cancel keeps camera 2.
  int preselected = -1;
  answerDialogs([&](QDialog& dialog) {
    preselected = dialog.findChild<QComboBox*>("camera")->currentIndex();
    dialog.findChild<QComboBox*>("camera")->setCurrentIndex(3);
    dialog.reject();
  });
  EXPECT_TRUE(a.ShowSourceDialog());
  EXPECT_EQ(preselected, 0);  // camera 1 is a's own
  EXPECT_TRUE(b.ShowSourceDialog());
  EXPECT_EQ(preselected, 1);
  EXPECT_EQ(cameraOf(b), "test:2");

  // OK switches to the chosen camera, with the image controls applied, and the preview goes on.
  answerDialogs([&](QDialog& dialog) {
    dialog.findChild<QComboBox*>("camera")->setCurrentIndex(0);
    dialog.accept();
  });
  EXPECT_TRUE(b.ShowSourceDialog());
  EXPECT_EQ(cameraOf(b), "test:1");  // two devices may show the same camera
  const long long shown = view(b).framesShown();
  EXPECT_TRUE(WaitFor([&] { return view(b).framesShown() > shown + 2; }));

  // OK untouched keeps the camera shown, even when another device shows it too and one is unshown.
  answerDialogs([&](QDialog& dialog) {
    preselected = dialog.findChild<QComboBox*>("camera")->currentIndex();
    dialog.accept();
  });
  EXPECT_TRUE(b.ShowSourceDialog());
  EXPECT_EQ(preselected, 0);
  EXPECT_EQ(cameraOf(b), "test:1");

  int sliderValue = 0;
  answerDialogs([&](QDialog& dialog) {
    auto* brightness = dialog.findChild<QSlider*>("brightness");
    ASSERT_NE(brightness, nullptr);
    brightness->setValue(brightness->maximum());
    sliderValue = brightness->value();
    dialog.accept();
  });
  EXPECT_TRUE(b.ShowSourceDialog());
  answerDialogs([&](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QSlider*>("brightness")->value(), sliderValue);
    dialog.reject();
  });
  EXPECT_TRUE(a.ShowSourceDialog());  // same camera, same controls
}

TEST_F(DeviceTest, FormatAndCompressionChoicesHoldForLaterCaptures) {
  CameraDevice& d = previewing();
  QStringList modes;
  answerDialogs([&](QDialog& dialog) {
    auto* list = dialog.findChild<QComboBox*>("mode");
    for (int i = 0; i < list->count(); ++i) modes << list->itemText(i);
    EXPECT_EQ(list->currentText(), "640x480 YUY2 30 fps");
    list->setCurrentText("320x240 MJPG 30 fps");
    dialog.accept();
  });
  ASSERT_TRUE(d.ShowFormatDialog());
  EXPECT_EQ(modes.size(), 6);
  EXPECT_TRUE(modes.contains("1280x720 YUY2 30 fps"));

  answerDialogs([&](QDialog& dialog) {
    auto* list = dialog.findChild<QComboBox*>("compressor");
    EXPECT_EQ(list->currentText(), "Xvid MPEG-4 Codec");  // the default
    list->setCurrentText("Motion JPEG");
    dialog.findChild<QSpinBox*>("quality")->setValue(50);
    dialog.accept();
  });
  ASSERT_TRUE(d.ShowCompressionDialog());
  // The dialog opens again on the choice made.
  auto compressionShown = [&] {
    std::string shown;
    answerDialogs([&](QDialog& dialog) {
      shown = dialog.findChild<QComboBox*>("compressor")->currentText().toStdString() + " " +
              std::to_string(dialog.findChild<QSpinBox*>("quality")->value());
      dialog.reject();
    });
    d.ShowCompressionDialog();
    return shown;
  };
  EXPECT_EQ(compressionShown(), "Motion JPEG 50");

  // Cancel keeps both choices.
  answerDialogs([&](QDialog& dialog) {
    if (auto* list = dialog.findChild<QComboBox*>("compressor")) list->setCurrentIndex(0);
    if (auto* list = dialog.findChild<QComboBox*>("mode")) list->setCurrentIndex(0);
    dialog.reject();
  });
  d.ShowFormatDialog();
  d.ShowCompressionDialog();
  EXPECT_EQ(compressionShown(), "Motion JPEG 50");

  ASSERT_TRUE(WaitFor([&] { return view(d).framesShown() > 0; }));
  ASSERT_TRUE(Record(d, "small.avi", 1));
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  Probe p = ProbeFile(recording("small.avi"));
  EXPECT_TRUE(p.readable);
  EXPECT_EQ(p.videoCodec, "mjpeg");
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 240);
}

TEST_F(DeviceTest, SaveFrameWritesA24BitBitmapAtCaptureSizeAndNeverReplacesAFile) {
  CameraDevice& d = previewing();
  ASSERT_TRUE(d.SaveFrame("d:\\Vidmora\\day\\(1)a.bmp"));
  const fs::path file = recording("(1)a.bmp");
  std::string bytes = ReadFile(file);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(bytes[28], 24);  // bits per pixel
  QImage picture(QString::fromStdString(file.string()));
  EXPECT_EQ(picture.size(), QSize(640, 480));

  // The same name again: refused, the first picture stays as it was.
  EXPECT_FALSE(d.SaveFrame("d:\\Vidmora\\day\\(1)a.bmp"));
  EXPECT_EQ(ReadFile(file), bytes);
  // No folder is made, and nothing is left behind.
  EXPECT_FALSE(d.SaveFrame("d:\\Vidmora\\missing\\(1)a.bmp"));
  EXPECT_FALSE(fs::exists(home() / "Vidmora" / "missing"));
  EXPECT_EQ(std::distance(fs::directory_iterator(home() / "Vidmora" / "day"), fs::directory_iterator{}), 1);
}

TEST_F(DeviceTest, SaveFrameFromAMotionJpegCamera) {
  CameraDevice& d = previewing();
  answerDialogs([](QDialog& dialog) {
    dialog.findChild<QComboBox*>("mode")->setCurrentText("1280x720 MJPG 30 fps");
    dialog.accept();
  });
  ASSERT_TRUE(d.ShowFormatDialog());
  ASSERT_TRUE(WaitFor([&] { return d.SaveFrame("d:\\Vidmora\\day\\hd.bmp"); }));
  EXPECT_EQ(QImage(QString::fromStdString(recording("hd.bmp").string())).size(), QSize(1280, 720));
}

TEST_F(DeviceTest, PreviewShowsAtMostOneFramePerPeriodScaledToTheControl) {
  CameraDevice& d = previewing();
  d.SetPreview(true, 200);
  const long long before = view(d).framesShown();
  const auto start = std::chrono::steady_clock::now();
  // Five pictures at one per 200 ms take at least 800 ms; at the camera's 30 fps they would take 133 ms.
  ASSERT_TRUE(WaitFor([&] { return view(d).framesShown() - before >= 5; }));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LE(view(d).framesShown() - before, ms.count() / 200 + 1);
  // -1 keeps the rate.
  d.SetPreview(true, -1);
  EXPECT_EQ(view(d).picture().size(), QSize(320, 240));
  QImage shown = view(d).grab().toImage();
  EXPECT_EQ(shown.size(), QSize(320, 240));
  EXPECT_NE(shown.pixel(160, 120), QColor(Qt::black).rgb());
}

// The feed of the camera a device shows, and waiting on its camera's frames instead of the clock.
class PreviewCostTest : public CaptureTest {
 protected:
  std::shared_ptr<LiveFeed> feedOf(const CameraDevice& d) { return engine().feeds().find(cameraOf(d)); }
  static bool Delivered(const LiveFeed& feed, unsigned long long frames) {
    const unsigned long long target = feed.framesDelivered() + frames;
    return WaitFor([&] { return feed.framesDelivered() >= target; });
  }
};

TEST_F(PreviewCostTest, ThePreviewConvertsOnlyTheFramesItPaints) {
  for (const char* mode : {"640x480 YUY2 30 fps", "640x480 MJPG 30 fps"}) {
    SCOPED_TRACE(mode);
    CameraDevice& d = previewing();
    answerDialogs([mode](QDialog& dialog) {
      dialog.findChild<QComboBox*>("mode")->setCurrentText(mode);
      dialog.accept();
    });
    ASSERT_TRUE(d.ShowFormatDialog());
    ASSERT_TRUE(d.SetPreview(true, 100));
    std::shared_ptr<LiveFeed> feed = feedOf(d);
    ASSERT_TRUE(feed);
    ASSERT_TRUE(Delivered(*feed, 3));  // a picture converted at the old rate has arrived
    const unsigned long long frames = feed->framesDelivered(), previews = feed->previewsMade();
    const long long shown = view(d).framesShown();
    ASSERT_TRUE(Delivered(*feed, 90));
    // 30 frames a second, painted 10 times a second: a third of them is decoded and converted,
    // counted on the frames' own times. Fewer only when a loaded machine drops some.
    const double delivered = double(feed->framesDelivered() - frames);
    const double made = double(feed->previewsMade() - previews);
    EXPECT_LE(made, delivered / 3 + 2);
    EXPECT_GE(made, delivered / 6);
    EXPECT_GT(view(d).framesShown(), shown);
    destroy(d);
  }
}

TEST_F(PreviewCostTest, ADeviceWithoutPreviewConvertsNothingYetRecordsAndSavesFullFrames) {
  CameraDevice& d = device();
  ASSERT_TRUE(d.SelectSource(1));
  std::shared_ptr<LiveFeed> feed = feedOf(d);
  ASSERT_TRUE(feed);
  ASSERT_TRUE(Record(d, "(1)dark.avi"));
  ASSERT_TRUE(recorded("(1)dark.avi", 15));
  ASSERT_TRUE(d.SaveFrame("d:\\Vidmora\\day\\(1)dark.bmp"));
  ASSERT_TRUE(d.AbortCapture());
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_EQ(feed->previewsMade(), 0u);
  EXPECT_GE(feed->framesDelivered(), 15u);
  Probe p = ProbeFile(recording("(1)dark.avi"));
  EXPECT_TRUE(p.readable);
  EXPECT_GE(p.videoFrames, 15);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(QImage(QString::fromStdString(recording("(1)dark.bmp").string())).size(), QSize(640, 480));

  // Turned on, the picture comes; turned off again, the conversions stop with it.
  ASSERT_TRUE(d.SetPreview(true, 60));
  ASSERT_TRUE(WaitFor([&] { return view(d).framesShown() > 0; }));
  ASSERT_TRUE(d.SetPreview(false, -1));
  ASSERT_TRUE(Delivered(*feed, 3));  // a picture already on its way is still converted
  const unsigned long long previews = feed->previewsMade();
  ASSERT_TRUE(Delivered(*feed, 30));
  EXPECT_EQ(feed->previewsMade(), previews);
}

TEST_F(DeviceTest, ThePictureFollowsTheControlsSize) {
  CameraDevice& d = previewing();
  auto* control = view(d).parentWidget();
  control->resize(160, 120);
  EXPECT_EQ(view(d).size(), QSize(160, 120));
}

}  // namespace
}  // namespace vidmora::test

namespace vidmora::test {
namespace {

// Choices kept from an earlier run: the kept camera, its format and the compressor come back
// without a dialog; a kept camera that is not plugged in is waited for, and no other stands in.
TEST_F(DeviceTest, RestoredChoicesBindTheKeptCameraAndWaitForItAlone) {
  const DeviceChoices kept{"test:3", "320x240 YUY2 30/1", "mjpeg bitrate=1200 keyint=30 quality=70"};
  cameras().setPlugged(3, false);
  CameraDevice& d = device();
  EXPECT_FALSE(d.RestoreChoices(kept));
  EXPECT_FALSE(bound(d));
  EXPECT_FALSE(view(d).failureShown().empty()) << "the slot says its camera is missing";
  EXPECT_TRUE(d.SetPreview(true, 60) || !bound(d));
  EXPECT_EQ(d.choices(), kept) << "kept while it waits";
  // Cameras 1, 2 and 4 are free all along; the slot's once-a-second look for a camera must pass
  // them over.
  QTest::qWait(1500);
  EXPECT_FALSE(bound(d));

  cameras().setPlugged(3, true);
  ASSERT_TRUE(WaitFor([&] { return cameraOf(d) == "test:3"; }));
  ASSERT_TRUE(WaitFor([&] { return view(d).framesShown() > 2; })) << "previews once it comes";
  EXPECT_EQ(d.choices(), kept);
  ASSERT_TRUE(Record(d, "kept.avi"));
  ASSERT_TRUE(recorded("kept.avi", 10));
  EXPECT_TRUE(d.AbortCapture());
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  const Probe probe = ProbeFile(recording("kept.avi"));
  EXPECT_EQ(probe.videoCodec, "mjpeg");
  EXPECT_EQ(probe.width, 320);

  // The user's own choice in the source dialog ends the wait for one camera.
  EXPECT_TRUE(d.SelectSource(1));
  EXPECT_TRUE(bound(d));
}

TEST_F(DeviceTest, KeptChoicesThatDoNotReadLeaveAFreshBinding) {
  CameraDevice& d = device();
  const std::string compressionBefore = d.choices().compression;
  EXPECT_TRUE(d.RestoreChoices({"", "garbage", "no such compressor"}));
  EXPECT_TRUE(bound(d)) << "an empty camera takes the first free one";
  EXPECT_EQ(d.choices().compression, compressionBefore);
  EXPECT_EQ(d.choices().format, "");
}

}  // namespace
}  // namespace vidmora::test
