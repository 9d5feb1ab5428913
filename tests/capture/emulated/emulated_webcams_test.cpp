// The emulated USB webcams as the real v4l2src sees them: every mode they list streams, the
// pictures move and MJPG frames are real JPEGs, and the image controls work.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/colorbalance.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "capture/gst/holders.h"
#include "capture/gst/gst_init.h"
#include "capture/cameras/mode.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

const EmulatedWebcams plainWebcams("EmulatedWebcams");
const EmulatedWebcams modeWebcams("EmulatedWebcamModes");

struct Outcome {
  std::string error;  // empty when the stream ran to its end
  std::string caps;   // what v4l2src settled on
};

// Runs `description` (a pipeline with a v4l2src named "src") to its end.
Outcome RunToTheEnd(const std::string& description) {
  EnsureGstreamer();
  Outcome outcome;
  GError* error = nullptr;
  Owned<GstElement> pipeline(gst_parse_launch(description.c_str(), &error));
  if (error) {
    outcome.error = error->message;
    g_error_free(error);
    return outcome;
  }
  gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
  Owned<GstBus> bus(gst_element_get_bus(pipeline.get()));
  Owned<GstMessage> message(gst_bus_timed_pop_filtered(bus.get(), 60 * GST_SECOND,
                                                       GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
  if (!message) {
    outcome.error = "no end within a minute";
  } else if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
    GError* e = nullptr;
    gst_message_parse_error(message.get(), &e, nullptr);
    outcome.error = e ? e->message : "error";
    if (e) g_error_free(e);
  }
  Owned<GstElement> src(gst_bin_get_by_name(GST_BIN(pipeline.get()), "src"));
  Owned<GstPad> pad(gst_element_get_static_pad(src.get(), "src"));
  if (Owned<GstCaps> caps{gst_pad_get_current_caps(pad.get())}) {
    Owned<gchar> text(gst_caps_to_string(caps.get()));
    outcome.caps = text.get();
  }
  gst_element_set_state(pipeline.get(), GST_STATE_NULL);
  return outcome;
}

struct ModeCase {
  const char* device;
  const char* caps;
  std::vector<std::string> expected;  // fields of the settled caps
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.device << " " << c.caps; }

class EmulatedWebcamModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EmulatedWebcamModes, StreamToTheirEndInTheModeAskedFor) {
  ASSERT_TRUE(modeWebcams.running());
  const ModeCase& c = GetParam();
  Outcome o = RunToTheEnd(std::string("v4l2src name=src num-buffers=20 device=") + c.device + " ! " + c.caps + " ! fakesink");
  EXPECT_EQ(o.error, "");
  for (const std::string& field : c.expected) EXPECT_NE(o.caps.find(field), std::string::npos) << field << " in " << o.caps;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EmulatedWebcamModes,
    ::testing::Values(
        ModeCase{"/dev/video0", "video/x-raw,format=YUY2,width=640,height=480",
                 {"video/x-raw", "width=(int)640", "height=(int)480", "framerate=(fraction)30/1"}},
        ModeCase{"/dev/video1", "video/x-raw,width=320,height=240,framerate=15/1",
                 {"format=(string)YUY2", "width=(int)320", "height=(int)240", "framerate=(fraction)15/1"}},
        ModeCase{"/dev/video2", "video/x-raw,width=1280,height=720", {"width=(int)1280", "framerate=(fraction)10/1"}},
        ModeCase{"/dev/video3", "image/jpeg,width=1280,height=720",
                 {"image/jpeg", "width=(int)1280", "height=(int)720", "framerate=(fraction)30/1"}},
        ModeCase{"/dev/video0", "image/jpeg,width=640,height=480,framerate=15/1 ! jpegdec",
                 {"image/jpeg", "framerate=(fraction)15/1"}}));

TEST(EmulatedWebcams, ListTheModesOfAUsbWebcam) {
  ASSERT_TRUE(plainWebcams.running());
  EnsureGstreamer();
  Owned<GstElement> src(gst_element_factory_make("v4l2src", nullptr));
  g_object_ref_sink(src.get());
  g_object_set(src.get(), "device", "/dev/video1", nullptr);
  ASSERT_EQ(gst_element_set_state(src.get(), GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
  Owned<GstPad> pad(gst_element_get_static_pad(src.get(), "src"));
  Owned<GstCaps> caps(gst_pad_query_caps(pad.get(), nullptr));
  std::vector<CameraMode> modes = ModesFromCaps(caps.get());
  gst_element_set_state(src.get(), GST_STATE_NULL);
  auto has = [&](int w, int h, const char* format, int fps) {
    return std::count(modes.begin(), modes.end(), CameraMode{w, h, format, fps, 1}) == 1;
  };
  for (const char* format : {"YUY2", "MJPG"})
    for (int fps : {30, 15}) {
      EXPECT_TRUE(has(320, 240, format, fps)) << format << fps;
      EXPECT_TRUE(has(640, 480, format, fps)) << format << fps;
      EXPECT_TRUE(has(1280, 720, "MJPG", fps)) << fps;
    }
  EXPECT_TRUE(has(1280, 720, "YUY2", 10));
  EXPECT_EQ(modes.size(), 11u);
}

// Two frames from a webcam, decoded to YUY2.
std::vector<std::string> TwoPictures(const std::string& caps) {
  EnsureGstreamer();
  const std::string description = "v4l2src name=src device=/dev/video2 ! " + caps +
                                  " ! videoconvert ! video/x-raw,format=YUY2 ! appsink name=out sync=false";
  Owned<GstElement> pipeline(gst_parse_launch(description.c_str(), nullptr));
  gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
  Owned<GstElement> out(gst_bin_get_by_name(GST_BIN(pipeline.get()), "out"));
  std::vector<std::string> pictures;
  for (int i = 0; i < 2; ++i) {
    Owned<GstSample> sample(gst_app_sink_try_pull_sample(GST_APP_SINK(out.get()), 20 * GST_SECOND));
    if (!sample) break;
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) break;
    pictures.emplace_back(reinterpret_cast<const char*>(map.data), map.size);
    gst_buffer_unmap(buffer, &map);
  }
  gst_element_set_state(pipeline.get(), GST_STATE_NULL);
  return pictures;
}

TEST(EmulatedWebcams, PicturesMoveFromFrameToFrameInBothFormats) {
  ASSERT_TRUE(plainWebcams.running());
  for (const char* caps : {"video/x-raw,width=320,height=240", "image/jpeg,width=320,height=240 ! jpegdec"}) {
    SCOPED_TRACE(caps);
    std::vector<std::string> pictures = TwoPictures(caps);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].size(), 320u * 240 * 2);
    EXPECT_NE(pictures[0], pictures[1]);
  }
}

TEST(EmulatedWebcams, ImageControlsKeepWhatIsSet) {
  ASSERT_TRUE(plainWebcams.running());
  EnsureGstreamer();
  Owned<GstElement> src(gst_element_factory_make("v4l2src", nullptr));
  g_object_ref_sink(src.get());
  g_object_set(src.get(), "device", "/dev/video3", nullptr);
  ASSERT_EQ(gst_element_set_state(src.get(), GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
  GstColorBalance* balance = GST_COLOR_BALANCE(src.get());
  std::vector<std::string> names;
  for (const GList* l = gst_color_balance_list_channels(balance); l; l = l->next) {
    auto* channel = GST_COLOR_BALANCE_CHANNEL(l->data);
    names.push_back(channel->label);
    gst_color_balance_set_value(balance, channel, channel->max_value);
    EXPECT_EQ(gst_color_balance_get_value(balance, channel), channel->max_value) << channel->label;
  }
  gst_element_set_state(src.get(), GST_STATE_NULL);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"brightness", "contrast", "hue", "saturation"}));
}

}  // namespace
}  // namespace vidmora::test
