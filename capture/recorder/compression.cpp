#include "capture/recorder/compression.h"

#include <cstdio>
#include <cstring>

namespace vidmora {

const char* Compression::Name(Kind kind) {
  switch (kind) {
    case Uncompressed: return "Full Frames (uncompressed)";
    case MotionJpeg: return "Motion JPEG";
    case Mpeg4: return "Xvid MPEG-4 Codec";  // the name the help text tells users to pick
  }
  return "";
}

namespace {
constexpr const char* kKindKeys[] = {"uncompressed", "mjpeg", "mpeg4"};
}  // namespace

std::string Compression::key() const {
  return std::string(kKindKeys[kind]) + " bitrate=" + std::to_string(bitrateKbps) +
         " keyint=" + std::to_string(keyFrameInterval) + " quality=" + std::to_string(jpegQuality);
}

std::optional<Compression> Compression::FromKey(const std::string& key) {
  Compression c;
  char kind[16] = {};
  int used = 0;
  if (std::sscanf(key.c_str(), "%15s bitrate=%d keyint=%d quality=%d%n", kind, &c.bitrateKbps, &c.keyFrameInterval,
                  &c.jpegQuality, &used) != 4 ||
      used != int(key.size()) || c.bitrateKbps <= 0 || c.keyFrameInterval <= 0 || c.jpegQuality < 1 ||
      c.jpegQuality > 100)
    return std::nullopt;
  for (int k = Uncompressed; k <= Mpeg4; ++k)
    if (std::strcmp(kind, kKindKeys[k]) == 0) {
      c.kind = Kind(k);
      return c;
    }
  return std::nullopt;
}

std::string Compression::chain(CameraFormat sent) const {
  if (sent == CameraFormat::Jpeg && kind == MotionJpeg) return "identity";
  std::string decode = sent == CameraFormat::Jpeg ? "jpegdec ! " : "";
  switch (kind) {
    case Uncompressed: return decode + "videoconvert ! video/x-raw,format=BGR";
    case MotionJpeg: return decode + "videoconvert ! jpegenc quality=" + std::to_string(jpegQuality);
    case Mpeg4:
      return decode + "videoconvert ! video/x-raw,format=I420 ! avenc_mpeg4 name=encoder max-bframes=0 bitrate=" +
             std::to_string(bitrateKbps * 1000) + " gop-size=" + std::to_string(keyFrameInterval);
  }
  return decode;
}

}  // namespace vidmora
