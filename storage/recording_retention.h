#pragma once
// Loop recording: which finished recordings make room for new ones. Pure decisions on names,
// sizes and a free-space figure; finding the files and deleting them is the caller's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/date_time.h"
#include "storage/recording_name.h"

namespace vidmora {

// What the user asked to keep. Neither set (the default): nothing is ever deleted.
struct RetentionSettings {
  std::optional<unsigned long long> keepFreeBytes;  // at least this much free on the recordings' disk
  std::optional<int> keepDays;                      // no recording older than this many days
  bool on() const { return keepFreeBytes.has_value() || keepDays.has_value(); }
};

// "20GB", "500 MB", "1.5TB" (units of 1024, case ignored) -> bytes; nothing for any other text,
// a bare number included: a size whose unit is a guess must not decide what gets deleted.
std::optional<unsigned long long> ParseByteSize(std::string_view text);
inline constexpr int kMostKeepDays = 36500;  // a hundred years: more is a typing slip
// "30" -> 30; nothing for anything but a whole number of days from 1 to 36500.
std::optional<int> ParseDayCount(std::string_view text);

// One regular file found directly inside a day folder.
struct StoredFile {
  std::string folder;
  std::string name;
  unsigned long long bytes = 0;  // what deleting it gives back to the disk
  bool inProgress = false;       // marked as being written (or cut off by a crash and awaiting repair)
  friend bool operator==(const StoredFile&, const StoredFile&) = default;
};

// Sets `inProgress` of each of `files`, the files of the day folders, whose journal mark lies beside
// it among them: being written now, or cut off by a crash and waiting for the next start to repair it.
void MarkInProgress(std::vector<StoredFile>& files);

// A file named within this many seconds before `now` may still be between its creation and its
// mark as in progress, and is left for a later check.
inline constexpr long long kFreshRecordingSeconds = 10;

// The files to delete, in the order to delete them: only finished recordings whose names and
// folders have the program's own format, oldest first by the time in the name (ties by slot,
// then piece); every one older than keepDays, then more until keepFreeBytes would be free.
std::vector<StoredFile> RecordingsToDelete(const RetentionSettings& settings, const std::vector<StoredFile>& files,
                                           unsigned long long freeBytes, const DateTime& now);

// Whether a day folder that is found empty may be removed: only a folder of the program's own
// format for a day before today's, because a segment starting now makes today's folder before it
// makes its file.
bool EmptyDayFolderMayGo(std::string_view folderName, const DateTime& now);

// One check of loop recording, decided: the day folders found directly in the base and the files
// found directly in them (`inProgress` still unset) give the files to delete, in that order, and
// then the day folders to remove should they be empty.
struct CleanupPlan {
  std::vector<StoredFile> files;
  std::vector<std::string> folders;
};
CleanupPlan PlanCleanup(const RetentionSettings& settings, const std::vector<std::string>& folders,
                        std::vector<StoredFile> files, unsigned long long freeBytes, const DateTime& now);

}  // namespace vidmora
