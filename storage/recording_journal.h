#pragma once
// A recording in progress is marked by a small hidden file beside it, ".<name>.recording", made
// when the recording's file is made and removed once the muxer has finalised it. A mark found at
// start-up means the program died while writing that file.
#include <filesystem>

#include "storage/unique_fd.h"

namespace vidmora {

std::filesystem::path JournalOf(const std::filesystem::path& recording);
// The recording a journal file marks; empty when `journal` is not one.
std::filesystem::path RecordingOf(const std::filesystem::path& journal);

// Whether the recording `journal` marks is being written right now, by this or another running
// copy of the program: its mark is locked for as long as the recording lives.
bool JournalInUse(const std::filesystem::path& journal);

// Marks `recording` as in progress for as long as it lives, unless `finished` is called: a
// recording that never completes keeps its mark, so that the next start repairs it. The mark is
// locked while it lives; the lock goes with the process, however it ends.
class RecordingJournal {
 public:
  // False from `created()` when the mark could not be made (errno tells why).
  explicit RecordingJournal(std::filesystem::path recording);
  RecordingJournal(const RecordingJournal&) = delete;
  RecordingJournal& operator=(const RecordingJournal&) = delete;
  bool created() const { return bool(fd_); }
  // The file is complete: the mark goes. Also for a file that was removed again.
  bool finished();

 private:
  std::filesystem::path journal_;
  UniqueFd fd_;
};

}  // namespace vidmora
