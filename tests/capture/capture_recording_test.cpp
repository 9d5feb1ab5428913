// Captures on synthetic cameras: time limit, frame timing, sound, abort, refusals and parallel captures.
#include <QComboBox>
#include <QSpinBox>
#include <sys/wait.h>

#include <sstream>
#include <thread>

#include "capture/feeds/feed.h"
#include "capture/finish_at_exit.h"
#include "capture/feeds/view.h"
#include "tests/support/avi_chunks.h"
#include "tests/support/capture_fixture.h"

namespace vidmora::test {
namespace {

using RecordingTest = CaptureTest;

// The first value of the first JPEG quantisation table in a file: small for high JPEG quality.
int FirstJpegQuantiser(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  const auto at = bytes.find("\xFF\xDB");
  return at == std::string::npos || at + 5 >= bytes.size() ? -1 : static_cast<unsigned char>(bytes[at + 5]);
}

void ChooseCompressor(CameraDevice& d, const char* compressor, const char* sound = "PCM (uncompressed)") {
  DialogAnswers answers([compressor, sound](QDialog& dialog) {
    dialog.findChild<QComboBox*>("compressor")->setCurrentText(compressor);
    dialog.findChild<QSpinBox*>("quality")->setValue(5);  // far below the camera's own JPEG quality
    dialog.findChild<QComboBox*>("sound")->setCurrentText(sound);
    dialog.accept();
  });
  d.ShowCompressionDialog();
}

void ChooseMode(CameraDevice& d, const char* mode) {
  DialogAnswers answers([mode](QDialog& dialog) {
    dialog.findChild<QComboBox*>("mode")->setCurrentText(mode);
    dialog.accept();
  });
  d.ShowFormatDialog();
}

TEST_F(RecordingTest, TheTimeLimitEndsTheCaptureWithAFileOf66000MicrosecondFramesAndSound) {
  // 1200 s scaled down 600 times: a 2-second segment, started with the program's own arguments.
  qputenv("VIDMORA_TIME_SCALE", "600");
  CameraDevice& d = previewing();
  answerDialogs([](QDialog& dialog) { dialog.reject(); });
  ASSERT_TRUE(Record(d, "(1)a.avi"));
  // It runs in the background, without asking first.
  EXPECT_TRUE(capturing("(1)a.avi"));
  EXPECT_EQ(dialogsOpened(), 0);
  ASSERT_TRUE(WaitFor([&] { return !capturing("(1)a.avi"); }, 5000));
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_TRUE(view(d).failureShown().empty());

  Probe p = ProbeFile(recording("(1)a.avi"));
  ASSERT_TRUE(p.readable);
  EXPECT_EQ(p.videoCodec, "mpeg4");
  EXPECT_EQ(p.videoTag, "XVID");
  EXPECT_EQ(p.audioCodec, "pcm_s16le");
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(AviMicroSecPerFrame(recording("(1)a.avi")), 66000);
  // 2000 ms at 66 ms a frame: frames at 0, 66, ..., 1980 ms.
  EXPECT_NEAR(p.videoFrames, 31, 1);
  const double seconds = SoundSeconds(recording("(1)a.avi"));
  // The sound lasts as long as the pictures, give or take the last microphone buffer or two.
  EXPECT_GT(seconds, 1.75);
  EXPECT_LT(seconds, 2.1);
}

TEST_F(RecordingTest, AbortEndsTheCaptureAtOnceAndLeavesACompleteFile) {
  CameraDevice& d = previewing();
  ASSERT_TRUE(Record(d, "(1)b.avi"));
  ASSERT_TRUE(recorded("(1)b.avi", 10));
  EXPECT_TRUE(d.AbortCapture());
  EXPECT_FALSE(capturing("(1)b.avi"));
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  Probe p = ProbeFile(recording("(1)b.avi"));
  ASSERT_TRUE(p.readable);
  EXPECT_GE(p.videoFrames, 5);
  EXPECT_FALSE(p.audioCodec.empty());
  // The device records again right away, into a new file.
  EXPECT_TRUE(Record(d, "(1)c.avi"));
  d.AbortCapture();
}

// Stop pressed right after Record: no new frame has reached the capture yet, and the file must
// still play, with the picture the camera showed when the capture started.
TEST_F(RecordingTest, AnAbortRightAfterTheStartStillLeavesAPlayableFile) {
  CameraDevice& d = previewing();
  ASSERT_TRUE(Record(d, "(1)quick.avi"));
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  Probe p = ProbeFile(recording("(1)quick.avi"));
  ASSERT_TRUE(p.readable);
  EXPECT_GE(p.videoFrames, 1);
  EXPECT_EQ(p.audioCodec, "pcm_s16le");
  EXPECT_TRUE(view(d).failureShown().empty());
}

// At exit without the windows' destruction (the display connection broke), running recordings
// are still closed into complete files.
TEST_F(RecordingTest, FinishingAllRecordingsCompletesTheirFilesWhileTheDevicesStillExist) {
  CameraDevice& first = previewing();
  CameraDevice& second = previewing();
  ASSERT_TRUE(Record(first, "(1)exit.avi"));
  ASSERT_TRUE(Record(second, "(2)exit.avi"));
  ASSERT_TRUE(recorded("(1)exit.avi", 9) && recorded("(2)exit.avi", 9));
  engine().recordings().finishAll();
  for (const char* name : {"(1)exit.avi", "(2)exit.avi"}) {
    Probe p = ProbeFile(recording(name));
    ASSERT_TRUE(p.readable) << name;
    EXPECT_GE(p.videoFrames, 5) << name;
    EXPECT_EQ(p.videoTag, "XVID") << name;
  }
}

// The toolkit ends the process through exit() when the display connection breaks, destroying
// nothing that main() holds. The test runs itself again as such a process.
constexpr const char* kExitingHome = "VIDMORA_EXITING_HOME";

TEST_F(RecordingTest, AProcessEndedThroughExitStillCompletesItsRecordings) {
  if (const char* exitingHome = std::getenv(kExitingHome)) {
    qputenv("HOME", exitingHome);
    FinishRecordingsAtExit guard(engine());
    CameraDevice& first = previewing();
    CameraDevice& second = previewing();
    ASSERT_TRUE(Record(first, "(1)exit.avi"));
    ASSERT_TRUE(Record(second, "(2)exit.avi"));
    // The files go to the parent's home, given here as HOME.
    for (const char* name : {"(1)exit.avi", "(2)exit.avi"})
      if (!WaitForRecordedFrames(engine(), fs::path(exitingHome) / "Vidmora" / "day" / name, 9)) std::exit(4);
    fs::remove_all(home());  // this process's own temporary home, which exit() leaves behind
    std::exit(3);
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string command = std::string(kExitingHome) + "='" + home().string() + "' '" + self +
                              "' --gtest_filter=RecordingTest.AProcessEndedThroughExit* > /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the recording process failed: " << status;
  for (const char* name : {"(1)exit.avi", "(2)exit.avi"}) {
    Probe p = ProbeFile(recording(name));
    ASSERT_TRUE(p.readable) << name;
    EXPECT_GE(p.videoFrames, 5) << name;
    EXPECT_EQ(p.videoTag, "XVID") << name;
  }
}

TEST_F(RecordingTest, AStartWhileCapturingIsRefusedAndTheRunningFileGoesOn) {
  CameraDevice& d = previewing();
  ASSERT_TRUE(Record(d, "(1)a.avi"));
  EXPECT_FALSE(Record(d, "(1)b.avi"));
  const auto running = engine().recordings().status();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].file, recording("(1)a.avi"));
  EXPECT_TRUE(running[0].takingFrames);
  EXPECT_FALSE(fs::exists(recording("(1)b.avi")));
  EXPECT_TRUE(view(d).failureShown().empty());  // the running capture is fine
  EXPECT_TRUE(recorded("(1)a.avi", 8)) << "the running file goes on";
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_TRUE(ProbeFile(recording("(1)a.avi")).readable);
}

TEST_F(RecordingTest, FailedStartsLeaveFilesAloneShowTheFailureAndKeepThePreview) {
  CameraDevice& d = previewing();
  const fs::path existing = recording("(1)old.avi");
  { std::ofstream(existing) << "an earlier recording"; }
  EXPECT_FALSE(Record(d, "(1)old.avi"));
  EXPECT_EQ(ReadFile(existing), "an earlier recording");
  EXPECT_FALSE(view(d).failureShown().empty());

  EXPECT_FALSE(d.StartCapture({.file = "d:\\Vidmora\\missing\\(1)x.avi", .framePeriodMs = 66, .limitSeconds = 1200}));
  EXPECT_FALSE(fs::exists(home() / "Vidmora" / "missing"));
  EXPECT_TRUE(finished());
  // The failure is written over the picture, and the picture goes on moving.
  const long long shown = view(d).framesShown();
  EXPECT_TRUE(WaitFor([&] { return view(d).framesShown() > shown + 3; }));
  auto redPixelsInBottomLine = [&] {
    QImage picture = view(d).grab().toImage();
    int red = 0;
    for (int y = picture.height() - 22; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        QColor c = picture.pixelColor(x, y);
        red += c.red() > 150 && c.green() < 110 && c.blue() < 110;
      }
    return red;
  };
  EXPECT_GT(redPixelsInBottomLine(), 30);
  // The next successful start clears it.
  ASSERT_TRUE(Record(d, "(1)new.avi"));
  EXPECT_TRUE(view(d).failureShown().empty());
  EXPECT_EQ(redPixelsInBottomLine(), 0);
  d.AbortCapture();
}

TEST_F(RecordingTest, MouseClicksDoNotStopACaptureStartedWithTheProgramsArguments) {
  CameraDevice& d = previewing();
  ASSERT_TRUE(Record(d, "(1)a.avi"));
  QTest::mouseClick(&view(d), Qt::LeftButton);
  QTest::mouseClick(&view(d), Qt::RightButton);
  EXPECT_TRUE(capturing("(1)a.avi"));
  d.AbortCapture();
  // With the stop-on-click settings a left click ends it.
  ASSERT_TRUE(d.StartCapture({.file = "d:\\Vidmora\\day\\(1)b.avi", .framePeriodMs = 66, .limitSeconds = -1, .leftButtonStops = true}));
  EXPECT_TRUE(capturing("(1)b.avi"));
  QTest::mouseClick(&view(d), Qt::LeftButton);
  EXPECT_FALSE(capturing("(1)b.avi"));
}

TEST_F(RecordingTest, DestroyingTheDeviceMidCaptureCompletesTheFile) {
  CameraDevice& d = previewing();
  ASSERT_TRUE(Record(d, "(1)a.avi"));
  ASSERT_TRUE(recorded("(1)a.avi", 9));
  destroy(d);
  Probe p = ProbeFile(recording("(1)a.avi"));
  EXPECT_TRUE(p.readable);
  EXPECT_GE(p.videoFrames, 3);
  EXPECT_EQ(p.videoTag, "XVID");
}

TEST_F(RecordingTest, FourCamerasRecordAtOnceWithEachCompressor) {
  qputenv("VIDMORA_TIME_SCALE", "600");
  struct Case {
    const char* mode;
    const char* compressor;
    const char* codec;
  };
  const Case cases[] = {
      {"320x240 YUY2 30 fps", "Full Frames (uncompressed)", "rawvideo"},
      {"320x240 MJPG 30 fps", "Motion JPEG", "mjpeg"},  // passed through as the camera sends it
      {"320x240 YUY2 30 fps", "Motion JPEG", "mjpeg"},
      {"320x240 MJPG 30 fps", "Xvid MPEG-4 Codec", "mpeg4"},
  };
  std::vector<CameraDevice*> devices;
  for (const Case& c : cases) {
    CameraDevice& d = previewing();
    ChooseMode(d, c.mode);
    ChooseCompressor(d, c.compressor);
    devices.push_back(&d);
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    ASSERT_TRUE(WaitFor([&] { return devices[i]->SaveFrame("d:\\Vidmora\\day\\warm" + std::to_string(i) + ".bmp"); }));
    ASSERT_TRUE(Record(*devices[i], "(" + std::to_string(i + 1) + ")a.avi"));
  }
  ASSERT_TRUE(WaitFor([&] { return finished(); }, 8000));
  for (size_t i = 0; i < devices.size(); ++i) {
    SCOPED_TRACE(cases[i].compressor);
    Probe p = ProbeFile(recording("(" + std::to_string(i + 1) + ")a.avi"));
    EXPECT_TRUE(p.readable);
    EXPECT_EQ(p.videoCodec, cases[i].codec);
    EXPECT_EQ(p.width, 320);
    EXPECT_NEAR(p.videoFrames, 31, 1) << p.videoPackets;
    EXPECT_FALSE(p.audioCodec.empty());
    EXPECT_EQ(cameraOf(*devices[i]), "test:" + std::to_string(i + 1));
  }
  // The camera's own JPEG frames (quality 85) went into the file untouched; frames compressed here
  // carry the quantiser of quality 5.
  EXPECT_LT(FirstJpegQuantiser(recording("(2)a.avi")), 20);
  EXPECT_GT(FirstJpegQuantiser(recording("(3)a.avi")), 100);
}

// H.264 with MP3 sound, as players expect them in an AVI: every frame, the sound as long as the
// pictures to within a frame, a key frame at least every two seconds even when the dialog asks for
// fewer, so that players seek, and the picture within its bit rate (a ceiling: the first camera's
// patch of snow wants far more than 100 kbit/s at the encoder's quality).
TEST_F(RecordingTest, H264WithMp3SoundHoldsEveryFrameItsSoundAndAKeyFrameEveryTwoSeconds) {
  CameraDevice& d = previewing();
  DialogAnswers answers([](QDialog& dialog) {
    dialog.findChild<QComboBox*>("compressor")->setCurrentText("H.264");
    dialog.findChild<QSpinBox*>("bitrate")->setValue(100);
    dialog.findChild<QSpinBox*>("keyInterval")->setValue(300);  // 20 s at 15 frames a second
    dialog.findChild<QComboBox*>("sound")->setCurrentText("MP3");
    dialog.findChild<QComboBox*>("soundBitrate")->setCurrentText("64 kbit/s");
    dialog.accept();
  });
  ASSERT_TRUE(d.ShowCompressionDialog());
  EXPECT_EQ(d.choices().compression, "h264 bitrate=100 keyint=300 quality=85 sound=mp3 soundrate=64");
  ASSERT_TRUE(Record(d, "(1)h264.avi", 5));
  ASSERT_TRUE(WaitFor([&] { return finished(); }, 15000));
  const fs::path file = recording("(1)h264.avi");

  const Probe p = ProbeFile(file);
  ASSERT_TRUE(p.readable);
  EXPECT_EQ(p.videoCodec, "h264");
  EXPECT_EQ(p.audioCodec, "mp3");
  EXPECT_EQ(Ffprobe("-select_streams a:0 -show_entries stream=codec_tag,sample_rate,bit_rate -of csv=p=0", file),
            "0x0055,44100,64000");
  // 5000 ms at 66 ms a frame: frames at 0, 66, ..., 4950 ms, every one decoded.
  EXPECT_NEAR(p.videoFrames, 76, 1);
  EXPECT_EQ(p.videoFrames, p.videoPackets);
  const double pictureSeconds = p.videoFrames * 0.066;
  EXPECT_NEAR(SoundSeconds(file), pictureSeconds, 0.066) << "sound and pictures end together";
  // The encoder may borrow up to a second's worth ahead of the ceiling, never more.
  std::istringstream packets(Ffprobe("-select_streams v:0 -show_entries packet=size -of csv=p=0", file));
  long pictureBytes = 0;
  for (std::string size; std::getline(packets, size);) pictureBytes += std::atol(size.c_str());
  EXPECT_LE(pictureBytes, (pictureSeconds + 1) * 100000 / 8) << pictureBytes << " bytes of pictures";

  // Pictures in file order, one every 66 ms.
  std::istringstream frames(Ffprobe("-select_streams v:0 -show_entries frame=key_frame,pict_type -of csv=p=0", file));
  std::vector<double> keys;
  long pictures = 0;
  for (std::string line; std::getline(frames, line);) {
    if (line.empty()) continue;  // what x264 says of itself in the first picture: a line of its own
    int key = 0;
    char type = '?';
    ASSERT_EQ(std::sscanf(line.c_str(), "%d,%c", &key, &type), 2) << line;
    EXPECT_NE(type, 'B') << "no B-frames: the file's order is the order of decoding";
    if (key) keys.push_back(pictures * 0.066);
    ++pictures;
  }
  EXPECT_EQ(pictures, p.videoFrames);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys.front(), 0.0);
  for (size_t i = 1; i < keys.size(); ++i) EXPECT_LE(keys[i] - keys[i - 1], 2.0) << "key frames at " << keys[i - 1];
  EXPECT_LE(pictureSeconds - keys.back(), 2.0);
}

TEST_F(RecordingTest, AStartAfterTheTimeLimitEndsTheFinishingCaptureAtItsLimitInsteadOfBeingRefused) {
  // 1200 s scaled down 600 times: a 2-second segment.
  qputenv("VIDMORA_TIME_SCALE", "600");
  CameraDevice& d = previewing();
  ASSERT_TRUE(Record(d, "(1)a.avi"));
  // The GUI thread is held, as a busy machine holds it, until the capture has passed its limit:
  // its limit timer cannot fire before the next segment's start comes.
  const auto held = std::chrono::steady_clock::now();
  while (capturing("(1)a.avi") && std::chrono::steady_clock::now() - held < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(capturing("(1)a.avi"));
  EXPECT_TRUE(Record(d, "(1)b.avi")) << d.failureText();
  EXPECT_TRUE(d.failureText().empty()) << d.failureText();
  EXPECT_TRUE(capturing("(1)b.avi"));
  ASSERT_TRUE(WaitFor([&] { return !capturing("(1)b.avi"); }, 8000));
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_TRUE(view(d).failureShown().empty());
  // 2000 ms at 66 ms a frame: frames at 0, 66, ..., 1980 ms, in each file.
  for (const char* name : {"(1)a.avi", "(1)b.avi"}) {
    Probe p = ProbeFile(recording(name));
    EXPECT_TRUE(p.readable) << name;
    EXPECT_EQ(p.videoFrames, 31) << name;
  }

  // While a capture really records, before its limit, a second start is still refused.
  ASSERT_TRUE(Record(d, "(1)c.avi"));
  EXPECT_FALSE(Record(d, "(1)d.avi"));
  EXPECT_FALSE(fs::exists(recording("(1)d.avi")));
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
}

// Whether the first second of a recording's sound holds more than silence: its sound packets'
// bytes as ffprobe dumps them, in lines of "offset: hex words  text".
bool SoundInTheFirstSecond(const fs::path& file) {
  std::istringstream dump(Ffprobe("-select_streams a:0 -read_intervals %+1 -show_packets -show_data", file));
  for (std::string line; std::getline(dump, line);) {
    if (line.size() < 50 || line[8] != ':') continue;
    const std::string words = line.substr(10, 40);
    if (words.find_first_not_of("0 ") != std::string::npos) return true;
  }
  return false;
}

TEST_F(RecordingTest, TheMicrophoneRunsOnlyWhileItsCameraRecords) {
  CameraDevice& d = previewing();
  const std::string microphone = engine().cameras().find(cameraOf(d))->microphoneId;
  ASSERT_FALSE(microphone.empty());
  EXPECT_FALSE(engine().feeds().find(microphone)) << "open while only previewing";

  ASSERT_TRUE(Record(d, "(1)mic.avi"));
  std::shared_ptr<LiveFeed> open = engine().feeds().find(microphone);
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->lost());
  open.reset();
  ASSERT_TRUE(recorded("(1)mic.avi", 20));
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_FALSE(engine().feeds().find(microphone)) << "still open after the recording";

  // Opened with the capture, it still gives the file its sound from the start.
  Probe p = ProbeFile(recording("(1)mic.avi"));
  EXPECT_EQ(p.audioCodec, "pcm_s16le");
  EXPECT_GT(SoundSeconds(recording("(1)mic.avi")), p.videoFrames * 0.066 - 0.3);
  EXPECT_TRUE(SoundInTheFirstSecond(recording("(1)mic.avi")));
}

TEST_F(RecordingTest, PictureAndSoundReachTheFileInterleavedWhileItIsRecorded) {
  // The synthetic microphone: 44100 Hz, 16-bit mono, in buffers of 50 ms. avimux writes sound up
  // to half a second ahead of the picture (so at the start half a second of sound comes first),
  // and a run may end inside one more microphone buffer.
  constexpr unsigned long long kSoundBytesPerSecond = 44100 * 2;
  constexpr unsigned long long kLongestSoundRun = kSoundBytesPerSecond * 6 / 10;
  for (const char* compressor : {"Xvid MPEG-4 Codec", "Motion JPEG", "Full Frames (uncompressed)", "H.264"}) {
    SCOPED_TRACE(compressor);
    CameraDevice& d = previewing();
    ChooseMode(d, "320x240 YUY2 30 fps");
    // MP3 frames are smaller than PCM's buffers: the bound on sound without pictures holds all the more.
    ChooseCompressor(d, compressor, std::string(compressor) == "H.264" ? "MP3" : "PCM (uncompressed)");
    const std::string name = std::string("(1)") + compressor + ".avi";
    ASSERT_TRUE(Record(d, name));
    ASSERT_TRUE(recorded(name, 45));

    // What a copy taken now holds, or what is left after the program is killed.
    const long long written = FramesWritten(engine(), recording(name));
    const std::vector<AviChunk> copy = MoviChunks(ReadFile(recording(name)));
    const long pictures = std::count_if(copy.begin(), copy.end(), IsPicture);
    const long sounds = std::count_if(copy.begin(), copy.end(), IsSound);
    EXPECT_GT(sounds, 0);
    // At most about a second of pictures is still on its way to the disk.
    EXPECT_GE(pictures, written - 20) << written << " frames written";
    EXPECT_LE(LongestSoundWithoutPicture(copy), kLongestSoundRun);

    d.AbortCapture();
    ASSERT_TRUE(WaitFor([&] { return finished(); }));
    Probe p = ProbeFile(recording(name));
    EXPECT_TRUE(p.readable);
    EXPECT_GE(p.videoFrames, written);
    EXPECT_EQ(p.videoFrames, p.videoPackets);
    EXPECT_FALSE(p.audioCodec.empty());
    EXPECT_LE(LongestSoundWithoutPicture(MoviChunks(ReadFile(recording(name)))), kLongestSoundRun);
    destroy(d);
  }
}

}  // namespace
}  // namespace vidmora::test
