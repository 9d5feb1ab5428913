#include "recording/segment.h"

#include <string>

#include "system/camera_slots.h"
#include "recording/capture_file_name.h"
#include "recording/capture_folders.h"
#include "recording/current_time.h"

namespace vidmora {

SegmentStart StartSegment(System& sys, int slot) {
  const DateTime now = CurrentTime(sys);
  EnsureDateFolder(sys.fs, RecordingsBase, now);
  const std::string name = FirstFreeName(sys.fs, CaptureFileName(RecordingsBase, slot, RecordingExtension, now));
  VideoDevice& device = Device(sys, slot);
  if (device.StartCapture({.file = name, .framePeriodMs = kFramePeriodMs, .limitSeconds = kCaptureLimitSeconds}))
    return SegmentStart::Started;
  return device.capturing() ? SegmentStart::AlreadyRunning : SegmentStart::Failed;
}

}  // namespace vidmora
