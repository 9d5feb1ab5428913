#pragma once
#include <optional>
#include <string>

#include "capture/cameras/mode.h"

namespace vidmora {

// The compressor of a device's recordings, the form of their sound, and their settings.
struct Compression {
  enum Kind { Uncompressed, MotionJpeg, Mpeg4, H264 };
  enum Sound { Pcm, Mp3 };
  // MPEG-4 at 1200 kbit/s: about 180 MB for a 20-minute segment, where full frames would take
  // tens of gigabytes.
  Kind kind = Mpeg4;
  int jpegQuality = 85;      // 1 to 100
  int bitrateKbps = 1200;    // MPEG-4's rate; H.264's ceiling (it records at one quality)
  int keyFrameInterval = 30; // MPEG-4 and H.264, in frames
  Sound sound = Pcm;
  int soundKbpsPerChannel = 64;  // MP3

  static const char* Name(Kind kind);
  static const char* Name(Sound sound);
  // Kept across runs and read back: "h264 bitrate=1200 keyint=30 quality=85 sound=mp3 soundrate=64".
  // The sound's fields are left out while they are PCM at 64, as in keys from before the sound
  // could be chosen; a key without them reads as that. nullopt for text that does not read.
  std::string key() const;
  static std::optional<Compression> FromKey(const std::string& key);
  // The elements from a camera's frames to what the AVI stores, for pictures every
  // `framePeriodUs`. Motion JPEG frames from the camera go through untouched when Motion JPEG is
  // the compressor.
  std::string chain(CameraFormat sent, long long framePeriodUs) const;
  // The elements from S16LE sound to what the AVI stores; empty for PCM. The MP3 encoder is named
  // "soundEncoder": its bit rate is set once the number of channels is known.
  std::string soundChain() const;
  // MP3 holds one or two channels.
  int soundKbps(int channels) const { return soundKbpsPerChannel * (channels > 1 ? 2 : 1); }
};

}  // namespace vidmora
