#include "tests/support/recording_progress.h"

#include "tests/support/file_checks.h"

namespace vidmora::test {
namespace {

const RunningRecordings::Status* Find(const std::vector<RunningRecordings::Status>& all,
                                      const std::filesystem::path& file) {
  for (const auto& r : all)
    if (r.file == file) return &r;
  return nullptr;
}

}  // namespace

long long FramesWritten(const CaptureEngine& engine, const std::filesystem::path& file) {
  const auto all = engine.recordings().status();
  const auto* r = Find(all, file);
  return r ? r->framesWritten : -1;
}

bool WaitForRecordedFrames(const CaptureEngine& engine, const std::filesystem::path& file, long long frames,
                           int ms) {
  // A recording that has not started yet (a resume polls for its camera) is waited for; one that
  // was seen and then ended is not.
  bool seen = false, stopped = false;
  const bool done = WaitFor(
      [&] {
        const auto all = engine.recordings().status();
        const auto* r = Find(all, file);
        seen = seen || r;
        stopped = seen && (!r || !r->takingFrames);
        return stopped || (r && r->framesWritten >= frames);
      },
      ms);
  return done && !stopped;
}

}  // namespace vidmora::test
