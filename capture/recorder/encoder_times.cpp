#include "capture/recorder/encoder_times.h"

#include <deque>
#include <memory>
#include <mutex>

#include "capture/gst/holders.h"
#include "os/log/log_categories.h"

namespace vidmora {

namespace {

// The encoder's output has a segment of its own (GstVideoEncoder moves it 1000 hours on, to leave
// room for decoding times before the first picture): times travel through it as running times.
struct InputTimes {
  struct Times {
    GstClockTime running;
    GstClockTime duration;
  };
  std::mutex mutex;
  GstSegment input;
  GstSegment output;
  std::deque<Times> waiting;  // frames in the encoder, oldest first
  bool warned = false;

  InputTimes() {
    gst_segment_init(&input, GST_FORMAT_TIME);
    gst_segment_init(&output, GST_FORMAT_TIME);
  }
};

void TakeSegment(GstEvent* event, GstSegment& segment) {
  const GstSegment* given = nullptr;
  gst_event_parse_segment(event, &given);
  if (given && given->format == GST_FORMAT_TIME) gst_segment_copy_into(given, &segment);
}

using Shared = std::shared_ptr<InputTimes>;

void Release(gpointer data) { delete static_cast<Shared*>(data); }

GstPadProbeReturn OnInput(GstPad*, GstPadProbeInfo* info, gpointer data) {
  InputTimes& times = **static_cast<Shared*>(data);
  std::lock_guard lock(times.mutex);
  if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
    GstBuffer* in = GST_PAD_PROBE_INFO_BUFFER(info);
    times.waiting.push_back(
        {gst_segment_to_running_time(&times.input, GST_FORMAT_TIME, GST_BUFFER_PTS(in)), GST_BUFFER_DURATION(in)});
    return GST_PAD_PROBE_OK;
  }
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) TakeSegment(event, times.input);
  if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) times.waiting.clear();  // the encoder drops what it held
  return GST_PAD_PROBE_OK;
}

GstPadProbeReturn OnOutput(GstPad*, GstPadProbeInfo* info, gpointer data) {
  InputTimes& times = **static_cast<Shared*>(data);
  std::lock_guard lock(times.mutex);
  if (!(info->type & GST_PAD_PROBE_TYPE_BUFFER)) {
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) TakeSegment(event, times.output);
    return GST_PAD_PROBE_OK;
  }
  if (times.waiting.empty()) {
    if (!times.warned) qCWarning(lcCapture) << "the encoder put out a picture for no frame; its time is kept";
    times.warned = true;
    return GST_PAD_PROBE_OK;
  }
  const InputTimes::Times in = times.waiting.front();
  times.waiting.pop_front();
  const GstClockTime pts = gst_segment_position_from_running_time(&times.output, GST_FORMAT_TIME, in.running);
  GstBuffer* out = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
  GST_BUFFER_PTS(out) = pts;
  GST_BUFFER_DTS(out) = pts;  // no B-frames: decoding order is showing order
  GST_BUFFER_DURATION(out) = in.duration;
  GST_PAD_PROBE_INFO_DATA(info) = out;
  return GST_PAD_PROBE_OK;
}

}  // namespace

void KeepInputTimes(GstElement* encoder) {
  auto times = std::make_shared<InputTimes>();
  Owned<GstPad> sink = Own(gst_element_get_static_pad(encoder, "sink"));
  Owned<GstPad> src = Own(gst_element_get_static_pad(encoder, "src"));
  if (!sink || !src) {
    qCWarning(lcCapture) << "the encoder has no sink or source pad; its output times stay as they are";
    return;
  }
  constexpr auto kWatched = GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                            GST_PAD_PROBE_TYPE_EVENT_FLUSH);
  gst_pad_add_probe(sink.get(), kWatched, OnInput, new Shared(times), Release);
  gst_pad_add_probe(src.get(), kWatched, OnOutput, new Shared(times), Release);
}

}  // namespace vidmora
