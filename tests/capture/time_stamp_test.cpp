// The capture time burned into recorded pictures and snapshots ([recordings] timestamp=on), read
// back without OCR: the stamp region of each decoded frame is compared with stamps the program's
// own code renders for the candidate seconds, and the best match must be the second the frame was
// captured in.
#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QSpinBox>
#include <gst/gst.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "capture/feeds/time_stamp.h"
#include "capture/recorder/recording_pipeline.h"
#include "capture/time_stamp_setting.h"
#include "storage/recording_name.h"
#include "tests/support/capture_fixture.h"

namespace vidmora::test::time_stamp {
namespace {

// A picture's brightness, 0 to 255, row by row.
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> luma;
  int at(int x, int y) const { return luma[size_t(y) * width + x]; }
};

Gray FromImage(const QImage& image) {
  Gray g{image.width(), image.height(), {}};
  g.luma.reserve(size_t(g.width) * g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.luma.push_back((unsigned char)qGray(image.pixel(x, y)));
  return g;
}

// Every picture of a recording as a player decodes it.
std::vector<Gray> DecodedPictures(const fs::path& file, int width, int height) {
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", {"-v", "error", "-i", QString::fromStdString(file.string()), "-f", "rawvideo", "-pix_fmt",
                          "gray", "-"});
  if (!ffmpeg.waitForFinished(60000)) return {};
  const QByteArray bytes = ffmpeg.readAllStandardOutput();
  const size_t size = size_t(width) * height;
  std::vector<Gray> pictures;
  for (size_t at = 0; at + size <= size_t(bytes.size()); at += size)
    pictures.push_back({width, height, std::vector<unsigned char>(bytes.begin() + at, bytes.begin() + at + size)});
  return pictures;
}

unsigned long long WallNs() { return (unsigned long long)g_get_real_time() * 1000ull; }
long long WallSecond(double wallSeconds) { return (long long)std::floor(wallSeconds); }

DateTime LocalTimeOf(long long second) {
  const std::time_t t = second;
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Stamps the program renders for given seconds on a plain grey picture, and the box they cover.
class StampRenders {
 public:
  StampRenders(int width, int height) : width_(width), height_(height) {}

  // The rendered second whose stamp the stamp region of `picture` matches best, with the share of
  // the region's pixels that disagree (text against box).
  std::pair<long long, double> bestMatch(const Gray& picture, long long from, long long to) {
    for (long long s = from; s <= to; ++s) render(s);
    long long best = -1;
    double bestShare = 2;
    for (long long s = from; s <= to; ++s) {
      const Gray& stamp = renders_.at(s);
      long long differ = 0;
      for (int y = top_; y < height_; ++y)
        for (int x = 0; x <= right_; ++x) differ += (stamp.at(x, y) > 128) != (picture.at(x, y) > 128);
      const double share = double(differ) / (double(height_ - top_) * (right_ + 1));
      if (share < bestShare) bestShare = share, best = s;
    }
    return {best, bestShare};
  }
  // The share of the picture the stamp's box covers.
  double boxShare() const { return double(height_ - top_) * (right_ + 1) / (double(width_) * height_); }

 private:
  void render(long long second) {
    if (renders_.count(second)) return;
    const size_t size = size_t(width_) * height_ * 3 / 2;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
    gst_buffer_memset(buffer, 0, 128, size);
    Owned<GstCaps> caps(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", "width", G_TYPE_INT, width_,
                                            "height", G_TYPE_INT, height_, "framerate", GST_TYPE_FRACTION, 30, 1,
                                            nullptr));
    Owned<GstSample> grey(gst_sample_new(buffer, caps.get(), nullptr, nullptr));
    gst_buffer_unref(buffer);
    Owned<GstSample> stamped = StampedFrame(grey.get(), (unsigned long long)second * 1'000'000'000ull);
    ASSERT_TRUE(stamped);
    GstMapInfo map;
    GstBuffer* out = gst_sample_get_buffer(stamped.get());
    ASSERT_TRUE(gst_buffer_map(out, &map, GST_MAP_READ));
    const QImage image(map.data, width_, height_, width_ * 4, QImage::Format_RGB32);
    Gray g = FromImage(image);
    gst_buffer_unmap(out, &map);
    // The box: every pixel the stamp changed, in any render so far.
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (std::abs(g.at(x, y) - 128) > 20) top_ = std::min(top_, y), right_ = std::max(right_, x);
    renders_[second] = std::move(g);
  }

  int width_, height_;
  int top_ = 1 << 20, right_ = -1;
  std::map<long long, Gray> renders_;
};

void ChooseMode(CameraDevice& d, const char* mode) {
  DialogAnswers answers([mode](QDialog& dialog) {
    dialog.findChild<QComboBox*>("mode")->setCurrentText(mode);
    dialog.accept();
  });
  d.ShowFormatDialog();
}

void ChooseCompressor(CameraDevice& d, const char* compressor) {
  DialogAnswers answers([compressor](QDialog& dialog) {
    dialog.findChild<QComboBox*>("compressor")->setCurrentText(compressor);
    dialog.accept();
  });
  d.ShowCompressionDialog();
}

// One recorded file, its start on the wall clock bracketed by the moments before and after the
// capture started.
struct Recorded {
  std::string name;
  double startedAfter = 0, startedBefore = 0;  // the start lies between them; wall clock, seconds
};

class TimeStampTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    engine().setTimeStamp(true);
  }
  void TearDown() override {
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    CaptureTest::TearDown();
  }
  // Starts a recording named as the recording handler names it, from the local time of the start.
  static Recorded RecordNamedNow(CameraDevice& d) {
    Recorded r;
    r.startedAfter = double(WallNs()) / 1e9;
    r.name = SlotFileName(1, RecordingExtension, LocalTimeOf(WallSecond(r.startedAfter)));
    EXPECT_TRUE(Record(d, r.name));
    r.startedBefore = double(WallNs()) / 1e9;
    return r;
  }
  // Local midnight comes within `seconds` from now, in a time zone made for it; the program reads
  // the local time through the C library, as the stamp does. Returns midnight's wall-clock second.
  static long long MidnightIn(double seconds) {
    const long long midnight = WallSecond(double(WallNs()) / 1e9 + seconds);
    const long long east = (86400 - midnight % 86400) % 86400;  // local = UTC + east
    char tz[32];
    std::snprintf(tz, sizeof tz, "STAMP-%02lld:%02lld:%02lld", east / 3600, east / 60 % 60, east % 60);
    setenv("TZ", tz, 1);
    tzset();
    return midnight;
  }

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(TimeStampTest, EveryRecordedPictureShowsItsCaptureSecondAcrossMidnightAndARotation) {
  // 1200 s scaled down 400 times: 3-second files. A Motion JPEG camera recorded as Motion JPEG:
  // its frames are decoded, stamped and compressed again.
  qputenv("VIDMORA_TIME_SCALE", "400");
  CameraDevice& d = previewing();
  ChooseMode(d, "320x240 MJPG 30 fps");
  ChooseCompressor(d, "Motion JPEG");
  ASSERT_TRUE(WaitFor([&] { return d.SaveFrame("d:\\Vidmora\\day\\warm.bmp"); }));

  const long long midnight = MidnightIn(1.5);
  const Recorded first = RecordNamedNow(d);
  ASSERT_TRUE(WaitFor([&] { return finished(); }, 8000));
  // The next segment, as the rotation starts it when the first has ended.
  const Recorded second = RecordNamedNow(d);
  ASSERT_TRUE(WaitFor([&] { return finished(); }, 8000));

  StampRenders renders(320, 240);
  std::set<long long> shown;
  long long last = 0;
  for (const Recorded& r : {first, second}) {
    SCOPED_TRACE(r.name);
    const std::vector<Gray> pictures = DecodedPictures(recording(r.name), 320, 240);
    ASSERT_GE(pictures.size(), 40u);
    for (size_t i = 0; i < pictures.size(); ++i) {
      // Slot i holds the first picture captured at or after its time (the first slot may hold the
      // camera's newest from just before the start), a camera frame later or, from a late camera,
      // somewhat more.
      const double slot = 0.066 * double(i);
      const long long earliest = WallSecond(r.startedAfter + slot - 0.1),
                      latest = WallSecond(r.startedBefore + slot + 0.25);
      const auto [second, differ] = renders.bestMatch(pictures[i], earliest - 2, latest + 2);
      EXPECT_GE(second, earliest) << "picture " << i << " " << StampText(LocalTimeOf(second));
      EXPECT_LE(second, latest) << "picture " << i << " " << StampText(LocalTimeOf(second));
      EXPECT_LT(differ, 0.05) << "picture " << i << ": the stamp does not read";
      EXPECT_GE(second, last) << "picture " << i << ": the time went back";
      last = second;
      shown.insert(second);
    }
    // The file's name and its first picture tell the same time.
    const std::optional<RecordingName> name = ParseSlotFileName(r.name, RecordingExtension);
    ASSERT_TRUE(name);
    const auto firstShown = renders.bestMatch(pictures.front(), WallSecond(r.startedAfter) - 2, WallSecond(r.startedBefore) + 2).first;
    EXPECT_LE(std::abs(firstShown - WallSecond(r.startedAfter)), 1) << StampText(LocalTimeOf(firstShown));
    EXPECT_EQ(DateTimeText(name->started), DateTimeText(LocalTimeOf(WallSecond(r.startedAfter))));
  }
  // Midnight passed in the first file: its last second of the old day and the first of the new.
  EXPECT_EQ(StampText(LocalTimeOf(midnight - 1)).substr(StampText(LocalTimeOf(midnight - 1)).find(' ')), " 23时59分59秒");
  EXPECT_TRUE(shown.count(midnight - 1) && shown.count(midnight)) << StampText(LocalTimeOf(midnight));
  EXPECT_LT(renders.boxShare(), 0.1) << "the stamp covers too much of a 320x240 picture";
}

TEST_F(TimeStampTest, ASnapshotCarriesTheStampOfItsFrameAndTheCamerasOwnPicturesNone) {
  CameraDevice& d = previewing();  // 640x480, raw
  double before = double(WallNs()) / 1e9 - 0.5;  // the newest picture came before the click
  ASSERT_TRUE(d.SaveFrame("d:\\Vidmora\\day\\(1)s.bmp"));
  double after = double(WallNs()) / 1e9;
  QImage saved(QString::fromStdString(recording("(1)s.bmp").string()));
  ASSERT_EQ(saved.width(), 640);
  StampRenders renders(640, 480);
  const auto [second, differ] = renders.bestMatch(FromImage(saved), WallSecond(before) - 2, WallSecond(after) + 2);
  EXPECT_GE(second, WallSecond(before));
  EXPECT_LE(second, WallSecond(after));
  EXPECT_LT(differ, 0.03);

  // A stamped recording draws on its own copies of the camera's pictures: what the preview and a
  // snapshot without the setting take from the camera stays as the camera sent it.
  ASSERT_TRUE(Record(d, "(1)a.avi"));
  ASSERT_TRUE(recorded("(1)a.avi", 5));
  engine().setTimeStamp(false);
  before = double(WallNs()) / 1e9 - 0.5;
  ASSERT_TRUE(d.SaveFrame("d:\\Vidmora\\day\\(1)plain.bmp"));
  after = double(WallNs()) / 1e9;
  saved = QImage(QString::fromStdString(recording("(1)plain.bmp").string()));
  EXPECT_GT(renders.bestMatch(FromImage(saved), WallSecond(before) - 2, WallSecond(after) + 2).second, 0.1);
  EXPECT_TRUE(d.AbortCapture());
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
}

// Without the setting the recording pipeline is what it always was: no overlay, Motion JPEG
// frames passed through untouched.
TEST(TimeStampPipeline, OnlyTheSettingPutsTheOverlayIntoTheRecording) {
  for (Compression::Kind kind :
       {Compression::Uncompressed, Compression::MotionJpeg, Compression::Mpeg4, Compression::H264})
    for (CameraFormat sent : {CameraFormat::Raw, CameraFormat::Jpeg}) {
      Compression compression;
      compression.kind = kind;
      const std::string plain = RecordingPipeline(compression, sent, 66666, true, 7);
      const std::string stamped = RecordingPipeline(compression, sent, 66666, true, 7, true);
      SCOPED_TRACE(stamped);
      EXPECT_EQ(plain, RecordingPipeline(compression, sent, 66666, true, 7, false));
      EXPECT_EQ(plain.find("textoverlay"), std::string::npos);
      EXPECT_NE(stamped.find("textoverlay name=stamp"), std::string::npos);
      // Once stamped, a Motion JPEG frame is a new picture: decoded once, compressed again.
      EXPECT_EQ(stamped.find("identity"), std::string::npos);
      EXPECT_EQ(stamped.find("jpegdec") != std::string::npos, sent == CameraFormat::Jpeg);
      EXPECT_EQ(stamped.find("jpegdec"), stamped.rfind("jpegdec"));
    }
}

TEST_F(TimeStampTest, TheSettingIsOnOnlyWhenTheFileSaysSo) {
  const struct {
    const char* file;  // nullptr: no file
    bool on;
  } cases[] = {
      {nullptr, false},
      {"[recordings]\nkeep_days=3\n", false},
      {"[recordings]\ntimestamp=on\n", true},
      {"[recordings]\ntimestamp = yes\n", true},
      {"[recordings]\ntimestamp=off\n", false},
      {"[recordings]\ntimestamp=sometimes\n", false},
      {"[session]\ntimestamp=on\n", false},
  };
  for (const auto& c : cases) {
    const fs::path file = home() / "vidmora.conf";
    fs::remove(file);
    if (c.file) std::ofstream(file) << c.file;
    EXPECT_EQ(ReadTimeStampSetting(SettingsFile(file)), c.on) << (c.file ? c.file : "no file");
  }
}

}  // namespace
}  // namespace vidmora::test::time_stamp
