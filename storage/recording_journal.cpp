#include "storage/recording_journal.h"

#include <string>

#include "storage/file_calls.h"
#include "storage/recording_name.h"

namespace vidmora {

namespace {
// Names go through UTF-8 both ways, so that no name meets a code page on Windows.
std::string Utf8(const std::filesystem::path& name) {
  const std::u8string text = name.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
std::filesystem::path FromUtf8(const std::string& name) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}
}  // namespace

std::filesystem::path JournalOf(const std::filesystem::path& recording) {
  return recording.parent_path() / FromUtf8(JournalName(Utf8(recording.filename())));
}

std::filesystem::path RecordingOf(const std::filesystem::path& journal) {
  const std::optional<std::string> recording = RecordingOfJournalName(Utf8(journal.filename()));
  return recording ? journal.parent_path() / FromUtf8(*recording) : std::filesystem::path();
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
