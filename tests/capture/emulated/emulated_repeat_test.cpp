// Repeating emulated webcams (what the benchmark runs on): their JPEGs repeat with the cycle asked
// for, byte for byte, and still change within it.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "capture/gst/holders.h"
#include "capture/gst/gst_init.h"
#include "tests/support/emulated_webcams.h"

namespace vidmora::test {
namespace {

constexpr int kCycle = 3;
const EmulatedWebcams repeatWebcams("RepeatingEmulatedWebcams", {{"EMULATED_WEBCAMS_REPEAT", std::to_string(kCycle)}});

TEST(RepeatingEmulatedWebcams, JpegsRepeatWithTheCycleAndMoveWithinIt) {
  ASSERT_TRUE(repeatWebcams.running());
  EnsureGstreamer();
  Owned<GstElement> pipeline(gst_parse_launch(
      "v4l2src device=/dev/video1 ! image/jpeg,width=320,height=240 ! appsink name=out sync=false max-buffers=64",
      nullptr));
  ASSERT_TRUE(pipeline);
  gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
  Owned<GstElement> out(gst_bin_get_by_name(GST_BIN(pipeline.get()), "out"));
  // Frames a busy machine drops leave gaps in the sequence; whatever is dropped, ten frames of a
  // three-frame cycle hold at most three different pictures, and the pictures still change.
  std::vector<std::string> frames;
  while (frames.size() < 10) {
    Owned<GstSample> sample(gst_app_sink_try_pull_sample(GST_APP_SINK(out.get()), 20 * GST_SECOND));
    if (!sample) break;
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) break;
    frames.emplace_back(reinterpret_cast<const char*>(map.data), map.size);
    gst_buffer_unmap(buffer, &map);
  }
  gst_element_set_state(pipeline.get(), GST_STATE_NULL);
  ASSERT_EQ(frames.size(), 10u);
  const std::set<std::string> pictures(frames.begin(), frames.end());
  EXPECT_LE(pictures.size(), size_t(kCycle));
  EXPECT_GE(pictures.size(), 2u);
  for (const std::string& jpeg : pictures) EXPECT_EQ(jpeg.substr(0, 2), "\xff\xd8");  // still JPEGs
}

}  // namespace
}  // namespace vidmora::test
