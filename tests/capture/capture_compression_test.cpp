// What a recording puts between the camera's frames and the AVI muxer, by what the camera sends:
// Motion JPEG frames are stored untouched only when Motion JPEG is the compressor, else decoded.
// How the compressor and the sound's form are kept across runs and read back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "capture/recorder/compression.h"
#include "capture/recorder/recording_pipeline.h"

namespace vidmora::test {
namespace {

struct ChainCase {
  Compression::Kind kind;
  CameraFormat sent;
  const char* expected;
};

class CompressionChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(CompressionChain, DecodesOnlyWhatMustBeReencoded) {
  Compression compression;
  compression.kind = GetParam().kind;
  compression.jpegQuality = 70;
  compression.bitrateKbps = 800;
  compression.keyFrameInterval = 15;
  EXPECT_EQ(compression.chain(GetParam().sent, 66666), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ByCameraFormat, CompressionChain,
    ::testing::Values(
        ChainCase{Compression::MotionJpeg, CameraFormat::Jpeg, "identity"},
        ChainCase{Compression::MotionJpeg, CameraFormat::Raw, "videoconvert ! jpegenc quality=70"},
        ChainCase{Compression::Uncompressed, CameraFormat::Jpeg, "jpegdec ! videoconvert ! video/x-raw,format=BGR"},
        ChainCase{Compression::Uncompressed, CameraFormat::Raw, "videoconvert ! video/x-raw,format=BGR"},
        ChainCase{Compression::Mpeg4, CameraFormat::Jpeg,
                  "jpegdec ! videoconvert ! video/x-raw,format=I420 ! avenc_mpeg4 name=encoder max-bframes=0 "
                  "bitrate=800000 gop-size=15"},
        ChainCase{Compression::Mpeg4, CameraFormat::Raw,
                  "videoconvert ! video/x-raw,format=I420 ! avenc_mpeg4 name=encoder max-bframes=0 bitrate=800000 "
                  "gop-size=15"},
        ChainCase{Compression::H264, CameraFormat::Jpeg,
                  "jpegdec ! videoconvert ! video/x-raw,format=I420 ! x264enc pass=qual quantizer=42 bitrate=800 "
                  "vbv-buf-capacity=1000 key-int-max=15 bframes=0 tune=zerolatency speed-preset=veryfast me=dia threads=1 ! "
                  "video/x-h264,stream-format=byte-stream,alignment=au"}));

// H.264 keeps a key frame at least every two seconds, whatever the interval asks for.
TEST(CompressionChain, H264KeyFramesAtMostTwoSecondsApart) {
  Compression compression;
  compression.kind = Compression::H264;
  struct Case {
    int interval;
    long long framePeriodUs;
    const char* expected;
  };
  for (const Case& c : {Case{30, 66666, "key-int-max=30 "}, Case{300, 66666, "key-int-max=30 "},
                        Case{300, 33333, "key-int-max=60 "}, Case{10, 33333, "key-int-max=10 "},
                        Case{600, 5000000, "key-int-max=1 "}}) {
    compression.keyFrameInterval = c.interval;
    const std::string chain = compression.chain(CameraFormat::Raw, c.framePeriodUs);
    EXPECT_NE(chain.find(c.expected), std::string::npos) << c.interval << " every " << c.framePeriodUs << ": " << chain;
  }
}

TEST(CompressionKey, ReadsBackWhatItWroteAndKeysFromBeforeTheSoundChoice) {
  Compression h264;
  h264.kind = Compression::H264;
  h264.bitrateKbps = 900;
  h264.keyFrameInterval = 20;
  h264.sound = Compression::Mp3;
  h264.soundKbpsPerChannel = 96;
  const std::optional<Compression> back = Compression::FromKey(h264.key());
  ASSERT_TRUE(back) << h264.key();
  EXPECT_EQ(back->key(), h264.key());
  EXPECT_EQ(back->kind, Compression::H264);
  EXPECT_EQ(back->sound, Compression::Mp3);
  EXPECT_EQ(back->soundKbpsPerChannel, 96);

  // Kept by a version that knew no sound choice: PCM, as those recordings had.
  const std::optional<Compression> old = Compression::FromKey("mjpeg bitrate=1200 keyint=30 quality=70");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->kind, Compression::MotionJpeg);
  EXPECT_EQ(old->jpegQuality, 70);
  EXPECT_EQ(old->sound, Compression::Pcm);
  EXPECT_EQ(old->key(), "mjpeg bitrate=1200 keyint=30 quality=70") << "written back as that version reads it";
  Compression pcm96 = *old;
  pcm96.soundKbpsPerChannel = 96;
  ASSERT_TRUE(Compression::FromKey(pcm96.key())) << pcm96.key();
  EXPECT_EQ(Compression::FromKey(pcm96.key())->soundKbpsPerChannel, 96);

  for (const char* unreadable :
       {"", "h265 bitrate=1200 keyint=30 quality=85", "h264 bitrate=1200 keyint=30 quality=85 sound=mp3",
        "h264 bitrate=1200 keyint=30 quality=85 sound=aac soundrate=64",
        "h264 bitrate=1200 keyint=30 quality=85 sound=mp3 soundrate=0",
        "h264 bitrate=1200 keyint=30 quality=85 sound=mp3 soundrate=500",
        "h264 bitrate=1200 keyint=30 quality=85 sound=mp3 soundrate=64 more",
        "h264 bitrate=0 keyint=30 quality=85 sound=pcm soundrate=64"})
    EXPECT_FALSE(Compression::FromKey(unreadable)) << unreadable;
}

TEST(RecordingPipeline, CarriesTheChainForWhatTheCameraSends) {
  Compression compression;
  compression.kind = Compression::MotionJpeg;
  const std::string jpeg = RecordingPipeline(compression, CameraFormat::Jpeg, 66666, false, 7);
  EXPECT_NE(jpeg.find("! videorate ! identity !"), std::string::npos) << jpeg;
  EXPECT_NE(jpeg.find("fd=7"), std::string::npos) << jpeg;
  EXPECT_EQ(jpeg.find("name=audio"), std::string::npos) << jpeg;
  const std::string raw = RecordingPipeline(compression, CameraFormat::Raw, 66666, true, 7);
  EXPECT_NE(raw.find("! videorate ! videoconvert ! jpegenc"), std::string::npos) << raw;
  EXPECT_NE(raw.find("appsrc name=audio"), std::string::npos) << raw;
  EXPECT_NE(raw.find("format=S16LE ! queue"), std::string::npos) << "PCM goes to the muxer as it is: " << raw;
  compression.sound = Compression::Mp3;
  const std::string mp3 = RecordingPipeline(compression, CameraFormat::Raw, 66666, true, 7);
  EXPECT_NE(mp3.find("format=S16LE ! audioresample ! lamemp3enc name=soundEncoder target=bitrate cbr=true "
                     "bitrate=64 ! mpegaudioparse ! queue"),
            std::string::npos)
      << mp3;
}

}  // namespace
}  // namespace vidmora::test
