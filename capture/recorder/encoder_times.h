#pragma once
#include <gst/gst.h>

namespace vidmora {

// avenc_mpeg4 (gst-libav 1.22) stamps every picture it puts out with the same bogus time, and
// avimux, which writes the stream with the earliest time first, then holds every picture until the
// end of the stream while it writes the sound: the file on disk has no picture until it is closed
// and the pictures pile up in memory. The encoder is set up without B-frames, so its pictures come
// out in the order they went in: each output picture is given the times of the frame that went in.
void KeepInputTimes(GstElement* encoder);

}  // namespace vidmora
