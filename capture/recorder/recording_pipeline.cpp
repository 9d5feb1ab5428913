#include "capture/recorder/recording_pipeline.h"

#include "capture/feeds/time_stamp.h"

namespace vidmora {

namespace {
// The overlay goes before the frame-rate filter: a picture it repeats is stamped once.
std::string StampedFrames(bool timeStamp, CameraFormat sent) { return timeStamp ? TimeStampChain(sent) + " ! " : ""; }
}  // namespace

std::string RecordingPipeline(const Compression& compression, CameraFormat sent, long long framePeriodUs, bool sound,
                              int fd, bool timeStamp) {
  const std::string queue = " ! queue max-size-time=1000000000 max-size-bytes=0 max-size-buffers=0";
  // Frames a busy machine drops never shorten the file: videorate and audiorate fill the gaps, so
  // pictures and sound stay in step. Pads are named explicitly: with pass-through frames the
  // muxer cannot tell video from sound by caps yet.
  std::string d = "avimux name=mux bigfile=true ! fdsink name=sink sync=false fd=" + std::to_string(fd) +
                  " appsrc name=video format=time is-live=true block=false leaky-type=upstream max-buffers=0 "
                  "max-bytes=0 max-time=2000000000 ! " + StampedFrames(timeStamp, sent) + "videorate ! " +
                  compression.chain(timeStamp ? CameraFormat::Raw : sent, framePeriodUs) + queue +
                  " ! mux.video_%u";
  if (sound) {
    const std::string encode = compression.soundChain();
    d += " appsrc name=audio format=time is-live=true block=false leaky-type=upstream max-buffers=0 max-bytes=0 "
         "max-time=2000000000 ! audiorate ! audioconvert ! audio/x-raw,format=S16LE" +
         (encode.empty() ? "" : " ! " + encode) + queue + " ! mux.audio_%u";
  }
  return d;
}

}  // namespace vidmora
