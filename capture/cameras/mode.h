#pragma once
#include <optional>
#include <string>
#include <vector>

typedef struct _GstCaps GstCaps;

namespace vidmora {

// What a camera's frames are: raw pixels, or Motion JPEG pictures that are decoded to be shown and
// go into a Motion JPEG recording untouched.
enum class CameraFormat { Raw, Jpeg };

// One way a camera can deliver pictures: frame size, pixel format and frame rate.
struct CameraMode {
  int width = 640;
  int height = 480;
  std::string format = "YUY2";  // a raw pixel format, or "MJPG" for Motion JPEG frames
  int fpsNum = 30;
  int fpsDen = 1;

  CameraFormat cameraFormat() const { return format == "MJPG" ? CameraFormat::Jpeg : CameraFormat::Raw; }
  std::string text() const;  // "640x480 MJPG 30 fps"
  // Kept across runs and read back exactly: "640x480 MJPG 30/1". nullopt for other text.
  std::string key() const;
  static std::optional<CameraMode> FromKey(const std::string& key);
  GstCaps* caps() const;     // a new reference
  bool operator==(const CameraMode&) const = default;
};

// Every fixed mode that the caps describe, smallest frames first.
std::vector<CameraMode> ModesFromCaps(const GstCaps* caps);

// The mode a camera starts in: 640x480 when offered (raw before MJPG), else the first one.
CameraMode PreferredMode(const std::vector<CameraMode>& modes);

// What to try, in order, when a camera cannot stream in `mode` (too little USB bandwidth): the
// compressed mode of the same size, then each smaller size, compressed before raw; each at the
// rate of `mode` when offered, else at the highest. A compressed mode falls back only to smaller
// compressed ones: whatever records it takes JPEG frames.
std::vector<CameraMode> FallbackModes(const std::vector<CameraMode>& modes, const CameraMode& mode);

}  // namespace vidmora
