#pragma once
// The local date and time of capture, burned into recorded pictures and snapshots: white on a
// dark box in the bottom left corner, its size following the picture's width (about 5 % of a 4:3
// picture, 7 % of a 16:9 one; legible at 320x240). The text changes exactly when the capture time
// passes a second: every frame carries the wall-clock time it was captured at, and the overlay
// reads it from the frame it draws on, however late the frame is encoded.
#include <string>

#include "capture/cameras/mode.h"
#include "capture/gst/holders.h"

namespace vidmora {

// The wall-clock time (ns since the epoch) of a frame captured at `capturedNs` on the monotonic
// clock the pipelines run on.
unsigned long long WallClockOfCapture(unsigned long long capturedNs);

// Keeps `wallNs`, the capture's wall-clock time, with a frame; `frame` must be writable.
void MarkCaptureTime(GstBuffer* frame, unsigned long long wallNs);

// The elements, as gst_parse_launch takes them, that turn the frames a camera `sent` into raw
// pictures carrying their stamp: a Motion JPEG frame is decoded first. Its overlay is named "stamp".
std::string TimeStampChain(CameraFormat sent);

// Makes the overlay "stamp" in `bin` draw the capture time marked on each frame it draws on.
// False (logged) when `bin` has no such overlay.
bool StampCaptureTimes(GstElement* bin);

// A copy of `frame` as a raw BGRx picture with the stamp of `wallNs` on it; null (logged) when it
// cannot be made. The frame itself is left as it is.
Owned<GstSample> StampedFrame(GstSample* frame, unsigned long long wallNs);

}  // namespace vidmora
