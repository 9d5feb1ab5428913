// What a recording puts between the camera's frames and the AVI muxer, by what the camera sends:
// Motion JPEG frames are stored untouched only when Motion JPEG is the compressor, else decoded.
#include <gtest/gtest.h>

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
  EXPECT_EQ(compression.chain(GetParam().sent), GetParam().expected);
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
                  "gop-size=15"}));

TEST(RecordingPipeline, CarriesTheChainForWhatTheCameraSends) {
  Compression compression;
  compression.kind = Compression::MotionJpeg;
  const std::string jpeg = RecordingPipeline(compression, CameraFormat::Jpeg, false, 7);
  EXPECT_NE(jpeg.find("! videorate ! identity !"), std::string::npos) << jpeg;
  EXPECT_NE(jpeg.find("fd=7"), std::string::npos) << jpeg;
  EXPECT_EQ(jpeg.find("name=audio"), std::string::npos) << jpeg;
  const std::string raw = RecordingPipeline(compression, CameraFormat::Raw, true, 7);
  EXPECT_NE(raw.find("! videorate ! videoconvert ! jpegenc"), std::string::npos) << raw;
  EXPECT_NE(raw.find("appsrc name=audio"), std::string::npos) << raw;
}

}  // namespace
}  // namespace vidmora::test
