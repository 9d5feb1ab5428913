#pragma once
// Loop recording carried out: deletes the recordings the settings let go, on a thread of its own,
// because deleting a file of several gigabytes can take a while and the windows must not wait.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "os/files/recordings_folder.h"
#include "storage/recording_retention.h"

namespace vidmora {

// One check, on the calling thread: deletes the finished recordings `settings` let go, oldest
// first, then removes the past day folders left empty; each deletion is logged with its path and
// size under vidmora.retention. A file marked as being written is never touched.
struct CleanOutcome {
  int deleted = 0;
  unsigned long long deletedBytes = 0;
  int foldersRemoved = 0;
  std::optional<unsigned long long> freeBytes;  // after the check, when known
  bool roomShort = false;                       // keep_free is still not met and nothing more may go
};
CleanOutcome CleanRecordings(const RecordingsFolder& folder, RetentionSettings settings, const DateTime& now);

class RecordingCleaner {
 public:
  // Starts no thread and deletes nothing when `settings` are off.
  RecordingCleaner(std::filesystem::path base, RetentionSettings settings);
  // Waits for the check in progress; one that was only asked for is dropped.
  ~RecordingCleaner();
  RecordingCleaner(const RecordingCleaner&) = delete;
  RecordingCleaner& operator=(const RecordingCleaner&) = delete;

  // Asks for a check soon, as of `now`; returns at once. Requests that pile up make one check.
  void checkSoon(const DateTime& now);
  // Checks completed so far.
  int checksDone() const;

 private:
  void run();

  RecordingsFolder folder_;
  const RetentionSettings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<DateTime> pending_;
  bool ending_ = false;
  int done_ = 0;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace vidmora
