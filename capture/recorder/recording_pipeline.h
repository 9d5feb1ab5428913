#pragma once
#include <string>

#include "capture/recorder/compression.h"

namespace vidmora {

// The pipeline of one AVI recording, as gst_parse_launch takes it: app sources "video" and, with
// `sound`, "audio", the compressors for frames the camera `sent` every `framePeriodUs` and for the
// sound, the AVI muxer with OpenDML and a sink "sink" writing into `fd`.
// With `timeStamp` every picture gets its capture time burned in (overlay "stamp") before it is
// compressed: Motion JPEG frames are then decoded and compressed again, whatever the compressor.
std::string RecordingPipeline(const Compression& compression, CameraFormat sent, long long framePeriodUs, bool sound,
                              int fd, bool timeStamp = false);

}  // namespace vidmora
