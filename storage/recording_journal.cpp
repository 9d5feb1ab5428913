#include "storage/recording_journal.h"

#include <string>

#include "storage/file_calls.h"

namespace vidmora {

namespace {
// Names are handled in the system's own form (UTF-16 on Windows), so that no name is converted.
const std::filesystem::path::string_type& Suffix() {
  static const std::filesystem::path::string_type suffix = std::filesystem::path(".recording").native();
  return suffix;
}
}  // namespace

std::filesystem::path JournalOf(const std::filesystem::path& recording) {
  std::filesystem::path name(".");
  name += recording.filename().native();
  name += Suffix();
  return recording.parent_path() / name;
}

std::string JournalNameOf(std::string_view recordingName) { return "." + std::string(recordingName) + ".recording"; }

std::filesystem::path RecordingOf(const std::filesystem::path& journal) {
  const std::filesystem::path::string_type name = journal.filename().native();
  if (name.size() <= 1 + Suffix().size() || name[0] != '.' || !name.ends_with(Suffix())) return {};
  return journal.parent_path() / name.substr(1, name.size() - 1 - Suffix().size());
}

bool JournalInUse(const std::filesystem::path& journal) {
  const UniqueFd fd = OpenForReading(journal);
  return fd && LockedElsewhere(fd.get());
}

RecordingJournal::RecordingJournal(std::filesystem::path recording)
    : journal_(JournalOf(recording)), fd_(CreateEmpty(journal_)) {
  if (fd_) LockNow(fd_.get());  // a new file: nobody else holds it
}

bool RecordingJournal::finished() {
  if (!fd_) return true;
  return RemoveAndClose(fd_, journal_);
}

}  // namespace vidmora
