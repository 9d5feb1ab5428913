#include "capture/recorder/compression.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vidmora {

const char* Compression::Name(Kind kind) {
  switch (kind) {
    case Uncompressed: return "Full Frames (uncompressed)";
    case MotionJpeg: return "Motion JPEG";
    case Mpeg4: return "Xvid MPEG-4 Codec";  // the name the help text tells users to pick
    case H264: return "H.264";
  }
  return "";
}

const char* Compression::Name(Sound sound) {
  switch (sound) {
    case Pcm: return "PCM (uncompressed)";
    case Mp3: return "MP3";
  }
  return "";
}

namespace {
constexpr const char* kKindKeys[] = {"uncompressed", "mjpeg", "mpeg4", "h264"};
constexpr const char* kSoundKeys[] = {"pcm", "mp3"};
// MP3 holds at most 320 kbit/s, for two channels.
constexpr int kMostSoundKbpsPerChannel = 160;
// Players seek to key frames only: a seek lands at most this far before where it was asked to.
constexpr long long kMostKeyFrameDistanceUs = 2000000;
// x264's constant quality (its rate factor: 0 lossless, 51 worst).
constexpr int kH264Quality = 42;
}  // namespace

std::string Compression::key() const {
  std::string key = std::string(kKindKeys[kind]) + " bitrate=" + std::to_string(bitrateKbps) +
                    " keyint=" + std::to_string(keyFrameInterval) + " quality=" + std::to_string(jpegQuality);
  // Sound as it always was is written as it always was: the key reads the same to every version.
  const Compression defaults;
  if (sound != defaults.sound || soundKbpsPerChannel != defaults.soundKbpsPerChannel)
    key += std::string(" sound=") + kSoundKeys[sound] + " soundrate=" + std::to_string(soundKbpsPerChannel);
  return key;
}

std::optional<Compression> Compression::FromKey(const std::string& key) {
  Compression c;
  char kind[16] = {}, sound[16] = {};
  int used = 0, usedWithSound = 0;
  const int read = std::sscanf(key.c_str(), "%15s bitrate=%d keyint=%d quality=%d%n sound=%15s soundrate=%d%n", kind,
                               &c.bitrateKbps, &c.keyFrameInterval, &c.jpegQuality, &used, sound,
                               &c.soundKbpsPerChannel, &usedWithSound);
  const bool withoutSound = read == 4 && used == int(key.size());
  const bool withSound = read == 6 && usedWithSound == int(key.size());
  if ((!withoutSound && !withSound) || c.bitrateKbps <= 0 || c.keyFrameInterval <= 0 || c.jpegQuality < 1 ||
      c.jpegQuality > 100 || c.soundKbpsPerChannel < 8 || c.soundKbpsPerChannel > kMostSoundKbpsPerChannel)
    return std::nullopt;
  if (withSound) {
    const auto s = std::find_if(std::begin(kSoundKeys), std::end(kSoundKeys),
                                [&](const char* k) { return std::strcmp(sound, k) == 0; });
    if (s == std::end(kSoundKeys)) return std::nullopt;
    c.sound = Sound(s - std::begin(kSoundKeys));
  }
  for (int k = Uncompressed; k <= H264; ++k)
    if (std::strcmp(kind, kKindKeys[k]) == 0) {
      c.kind = Kind(k);
      return c;
    }
  return std::nullopt;
}

std::string Compression::chain(CameraFormat sent, long long framePeriodUs) const {
  if (sent == CameraFormat::Jpeg && kind == MotionJpeg) return "identity";
  std::string decode = sent == CameraFormat::Jpeg ? "jpegdec ! " : "";
  switch (kind) {
    case Uncompressed: return decode + "videoconvert ! video/x-raw,format=BGR";
    case MotionJpeg: return decode + "videoconvert ! jpegenc quality=" + std::to_string(jpegQuality);
    case Mpeg4:
      return decode + "videoconvert ! video/x-raw,format=I420 ! avenc_mpeg4 name=encoder max-bframes=0 bitrate=" +
             std::to_string(bitrateKbps * 1000) + " gop-size=" + std::to_string(keyFrameInterval);
    case H264: {
      // No B-frames, so that the file's order is the order pictures are decoded in, and no
      // look-ahead holding pictures back. A key frame at least every two seconds, whatever the
      // interval says, so that a seek never lands far from where it was asked to.
      const long long inTwoSeconds = framePeriodUs > 0 ? std::max(1LL, kMostKeyFrameDistanceUs / framePeriodUs) : 1;
      const long long interval = std::min<long long>(keyFrameInterval, inTwoSeconds);
      // One quality with the bit rate as its ceiling (over any second), as the MPEG-4 encoder
      // spends less than its bit rate on a still or simple picture: a fixed bit rate would spend
      // it all on a quiet room. Quality 42 keeps the picture at least as close to the camera's as
      // MPEG-4 at its default does, in under half its bytes (measured in the capture benchmark).
      // One thread and the quickest motion search: cameras already encode side by side, and x264's
      // slices or a wider search cost CPU for the same pictures here. Byte-stream H.264 repeats its
      // parameter sets at every key frame: a file cut anywhere decodes from its next key frame on.
      return decode + "videoconvert ! video/x-raw,format=I420 ! x264enc pass=qual quantizer=" +
             std::to_string(kH264Quality) + " bitrate=" + std::to_string(bitrateKbps) +
             " vbv-buf-capacity=1000 key-int-max=" + std::to_string(interval) +
             " bframes=0 tune=zerolatency speed-preset=veryfast me=dia threads=1 ! "
             "video/x-h264,stream-format=byte-stream,alignment=au";
    }
  }
  return decode;
}

std::string Compression::soundChain() const {
  if (sound == Pcm) return "";
  // The bit rate is the one lame holds constant; 64 kbit/s until the channels are known. MP3 holds
  // up to 48 kHz: a microphone above that is resampled (and one with more than two channels mixed
  // down by the converter before this), where PCM would have taken it as it is.
  return "audioresample ! lamemp3enc name=soundEncoder target=bitrate cbr=true bitrate=" +
         std::to_string(soundKbps(1)) + " ! mpegaudioparse";
}

}  // namespace vidmora
