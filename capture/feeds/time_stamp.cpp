#include "capture/feeds/time_stamp.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <ctime>

#include "capture/gst/gst_log.h"
#include "os/log/log_categories.h"
#include "os/process/local_time.h"
#include "storage/recording_name.h"

namespace vidmora {

namespace {

constexpr const char* kCaptureTimeCaps = "timestamp/x-vidmora-capture-wall-clock";

GstCaps* CaptureTimeCaps() {
  static GstCaps* caps = gst_caps_from_string(kCaptureTimeCaps);  // kept for the process
  return caps;
}

// The second the overlay shows, so that its text is set once a second rather than at every frame.
struct Shown {
  GstElement* overlay;  // owns the probe's pad, outlives the probe
  long long second = -1;
};

GstPadProbeReturn OnFrame(GstPad*, GstPadProbeInfo* info, gpointer data) {
  auto* shown = static_cast<Shown*>(data);
  GstReferenceTimestampMeta* meta =
      gst_buffer_get_reference_timestamp_meta(GST_PAD_PROBE_INFO_BUFFER(info), CaptureTimeCaps());
  // A frame without a capture time keeps the last one shown: none ever comes from the recorder.
  if (!meta) return GST_PAD_PROBE_OK;
  const long long second = (long long)(meta->timestamp / GST_SECOND);
  if (second != shown->second) {
    shown->second = second;
    // The overlay renders its text again before it draws this frame.
    const std::string text = StampText(LocalTimeAt(std::time_t(second)));
    g_object_set(shown->overlay, "text", text.c_str(), nullptr);
  }
  return GST_PAD_PROBE_OK;
}

}  // namespace

unsigned long long WallClockOfCapture(unsigned long long capturedNs) {
  const unsigned long long monotonicNow = gst_clock_get_time(Own(gst_system_clock_obtain()).get());
  const unsigned long long wallNow = (unsigned long long)g_get_real_time() * 1000ull;
  const unsigned long long age = monotonicNow > capturedNs ? monotonicNow - capturedNs : 0;
  return wallNow - age;
}

void MarkCaptureTime(GstBuffer* frame, unsigned long long wallNs) {
  gst_buffer_add_reference_timestamp_meta(frame, CaptureTimeCaps(), wallNs, GST_CLOCK_TIME_NONE);
}

std::string TimeStampChain(CameraFormat sent) {
  // The font the Chinese captions use; textoverlay scales it with the picture's width (a 16-point
  // font on 640 pixels, 8 points on 320). The shaded box is black behind light pictures and dark
  // behind dark ones, so the white text reads on any picture.
  return std::string(sent == CameraFormat::Jpeg ? "jpegdec ! " : "") +
         "textoverlay name=stamp font-desc=\"WenQuanYi Micro Hei 16\" halignment=left valignment=bottom "
         "xpad=4 ypad=4 shaded-background=true shading-value=255 wait-text=false";
}

bool StampCaptureTimes(GstElement* bin) {
  Owned<GstElement> overlay = Own(gst_bin_get_by_name(GST_BIN(bin), "stamp"));
  Owned<GstPad> pad = overlay ? Own(gst_element_get_static_pad(overlay.get(), "video_sink")) : nullptr;
  if (!pad) {
    qCWarning(lcCapture) << "the pipeline has no time stamp overlay";
    return false;
  }
  gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, OnFrame, new Shown{overlay.get()},
                    [](gpointer data) { delete static_cast<Shown*>(data); });
  return true;
}

Owned<GstSample> StampedFrame(GstSample* frame, unsigned long long wallNs) {
  GstCaps* caps = gst_sample_get_caps(frame);
  GstBuffer* buffer = gst_sample_get_buffer(frame);
  if (!caps || !buffer) return nullptr;
  const bool jpeg = gst_structure_has_name(gst_caps_get_structure(caps, 0), "image/jpeg");
  const std::string description = "appsrc name=in format=time ! " +
                                  TimeStampChain(jpeg ? CameraFormat::Jpeg : CameraFormat::Raw) +
                                  " ! videoconvert ! video/x-raw,format=BGRx ! appsink name=out sync=false";
  ErrorOut error;
  Owned<GstElement> pipeline(gst_parse_launch(description.c_str(), error.out()));
  if (error || !pipeline) {
    qCWarning(lcCapture) << "time stamp pipeline" << description.c_str() << ":" << error.message();
    return nullptr;
  }
  if (!StampCaptureTimes(pipeline.get())) return nullptr;
  Owned<GstElement> in = Own(gst_bin_get_by_name(GST_BIN(pipeline.get()), "in"));
  Owned<GstElement> out = Own(gst_bin_get_by_name(GST_BIN(pipeline.get()), "out"));
  gst_app_src_set_caps(GST_APP_SRC(in.get()), caps);
  if (!ChangeState(pipeline.get(), GST_STATE_PLAYING, "time stamp")) {
    ChangeState(pipeline.get(), GST_STATE_NULL, "time stamp");
    return nullptr;
  }
  GstBuffer* copy = gst_buffer_copy(buffer);  // the app source takes it over; the overlay draws on its own memory
  GST_BUFFER_PTS(copy) = 0;
  GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
  MarkCaptureTime(copy, wallNs);
  gst_app_src_push_buffer(GST_APP_SRC(in.get()), copy);
  gst_app_src_end_of_stream(GST_APP_SRC(in.get()));
  Owned<GstSample> stamped(gst_app_sink_try_pull_sample(GST_APP_SINK(out.get()), 5 * GST_SECOND));
  if (!stamped) {
    Owned<GstBus> bus = Own(gst_element_get_bus(pipeline.get()));
    Owned<GstMessage> message(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
    if (message)
      LogBusMessage(message.get(), "time stamp");
    else
      qCWarning(lcCapture) << "the time stamp pipeline gave no picture";
  }
  ChangeState(pipeline.get(), GST_STATE_NULL, "time stamp");
  return stamped;
}

}  // namespace vidmora
