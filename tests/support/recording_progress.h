#pragma once
// Waiting for a capture to have recorded something, instead of sleeping while it records.
#include <filesystem>

#include "capture/engine.h"

namespace vidmora::test {

// Frames the running recording into `file` has written so far; -1 when none records into it.
long long FramesWritten(const CaptureEngine& engine, const std::filesystem::path& file);

// Runs the event loop until the recording into `file` has written `frames` frames, waiting for it to
// start if it has not yet; false when it stops taking frames first or `ms` pass.
bool WaitForRecordedFrames(const CaptureEngine& engine, const std::filesystem::path& file, long long frames,
                           int ms = 10000);

}  // namespace vidmora::test
