#include "capture/cameras/synthetic.h"

#include <gst/gst.h>

#include <cstdlib>
#include <list>
#include <string>

#include "capture/gst/holders.h"
#include "os/log/log_categories.h"

namespace vidmora {

namespace {

// Each camera shows its own pattern; the clock and running time make every frame differ.
const char* const kPatterns[] = {"smpte", "ball", "pinwheel", "checkers-8"};

std::vector<CameraMode> Modes() {
  std::vector<CameraMode> modes;
  for (auto [w, h] : {std::pair{320, 240}, {640, 480}, {1280, 720}})
    for (const char* format : {"YUY2", "MJPG"}) modes.push_back({w, h, format, 30, 1});
  return modes;
}

GstElement* MakeSource(int number, const CameraMode& mode) {
  std::string desc = "videotestsrc is-live=true pattern=" + std::string(kPatterns[number - 1]) +
                     " ! video/x-raw,width=" + std::to_string(mode.width) + ",height=" + std::to_string(mode.height) +
                     ",framerate=30/1 ! videobalance name=balance"
                     " ! clockoverlay halignment=left valignment=top time-format=\"%H:%M:%S\" font-desc=\"Sans 14\""
                     " text=\"CAM " + std::to_string(number) + "\""
                     " ! timeoverlay halignment=right valignment=bottom font-desc=\"Sans 10\" ! videoconvert";
  // A caps filter ends the bin: a caps string there would have nothing to link to.
  desc += mode.cameraFormat() == CameraFormat::Jpeg ? " ! jpegenc quality=85" : " ! capsfilter caps=video/x-raw,format=" + mode.format;
  ErrorOut error;
  GstElement* bin = gst_parse_bin_from_description(desc.c_str(), TRUE, error.out());
  if (error) qCWarning(lcCapture) << "synthetic camera" << desc.c_str() << ":" << error.message();
  if (bin) gst_element_set_name(bin, "camera");
  return bin;
}

GstElement* MakeMicrophone(int number) {
  std::string desc = "audiotestsrc is-live=true wave=sine volume=0.05 samplesperbuffer=2205 freq=" +
                     std::to_string(330 + 110 * number) + " ! capsfilter caps=audio/x-raw,format=S16LE,rate=44100,channels=1";
  ErrorOut error;
  GstElement* bin = gst_parse_bin_from_description(desc.c_str(), TRUE, error.out());
  if (error) qCWarning(lcCapture) << "synthetic microphone" << desc.c_str() << ":" << error.message();
  if (bin) gst_element_set_name(bin, "microphone");
  return bin;
}

}  // namespace

// Weak references: a source belongs to its feed's pipeline and goes with it.
struct SyntheticCameras::Made {
  struct Weak {
    explicit Weak(GstElement* element) { g_weak_ref_init(&ref, element); }
    ~Weak() { g_weak_ref_clear(&ref); }
    Weak(const Weak&) = delete;
    Weak& operator=(const Weak&) = delete;
    GWeakRef ref;
  };
  std::list<Weak> sources;
};

SyntheticCameras::SyntheticCameras(int count) : count_(count < 0 ? 0 : count > kMost ? kMost : count) {
  for (auto& made : made_) made = std::make_unique<Made>();
}

SyntheticCameras::~SyntheticCameras() = default;

int SyntheticCameras::Requested() {
  const char* text = std::getenv("VIDMORA_TEST_CAMERAS");
  if (!text || !*text) return 0;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  return (*end == '\0' && n >= 1 && n <= kMost) ? int(n) : 0;
}

std::string SyntheticCameras::RequestIgnored() {
  const char* text = std::getenv("VIDMORA_TEST_CAMERAS");
  if (!text || !*text || Requested()) return {};
  return "VIDMORA_TEST_CAMERAS=" + std::string(text) + " is not a number of cameras from 1 to " + std::to_string(kMost) +
         ": the machine's own cameras are used";
}

GstElement* SyntheticCameras::track(int number, GstElement* source) {
  if (!source) return nullptr;
  std::lock_guard lock(mutex_);
  auto& sources = made_[number]->sources;
  // Forget the sources whose pipelines are gone.
  for (auto it = sources.begin(); it != sources.end();) {
    Owned<GObject> alive(static_cast<GObject*>(g_weak_ref_get(&it->ref)));
    it = alive ? std::next(it) : sources.erase(it);
  }
  sources.emplace_back(source);
  return source;
}

std::vector<Camera> SyntheticCameras::cameras() {
  std::vector<Camera> cameras;
  for (int n = 1; n <= count_; ++n) {
    if (unplugged_[n]) continue;
    Camera c;
    c.id = "test:" + std::to_string(n);
    c.canFreeze = false;
    c.name = "Test camera " + std::to_string(n);
    c.synthetic = true;
    c.modes = Modes();
    c.defaultMode = {640, 480, "YUY2", 30, 1};
    c.makeSource = [this, n](const CameraMode& mode) { return track(n, MakeSource(n, mode)); };
    c.microphoneId = "test-microphone:" + std::to_string(n);
    c.makeMicrophone = [this, n] { return track(n, MakeMicrophone(n)); };
    cameras.push_back(std::move(c));
  }
  return cameras;
}

void SyntheticCameras::setPlugged(int number, bool plugged) {
  if (number < 1 || number > count_) return;
  unplugged_[number] = !plugged;
  if (plugged) return;
  std::lock_guard lock(mutex_);
  for (auto& weak : made_[number]->sources) {
    Owned<GstElement> source(static_cast<GstElement*>(g_weak_ref_get(&weak.ref)));
    if (!source) continue;
    // What a USB camera's source reports when its device goes away.
    Owned<GError> error(g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ, "device unplugged"));
    gst_element_post_message(source.get(),
                             gst_message_new_error(GST_OBJECT(source.get()), error.get(), "synthetic camera unplugged"));
  }
}

}  // namespace vidmora
