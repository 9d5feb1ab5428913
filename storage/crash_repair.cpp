#include "storage/crash_repair.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <vector>

#include "storage/avi_fourcc.h"
#include "storage/file_calls.h"
#include "storage/recording_name.h"
#include "storage/recording_journal.h"

namespace vidmora {

namespace fs = std::filesystem;

namespace {

using Kind = RepairEvent::Kind;

// The regular files under `base`. The base itself may be a link (to put the recordings on a bigger
// disk); links to folders below it are not followed, as loop recording does not follow them: a link
// back up the tree ("loop -> .") would have every recording found again at each turn, or forever.
// A missing base is not an error: nothing was recorded yet.
std::vector<fs::path> FilesUnder(const fs::path& base, const std::function<bool(const fs::path&)>& wanted,
                                 const RepairReport& report) {
  std::vector<fs::path> found;
  std::error_code error;
  if (!fs::exists(base, error)) return found;
  fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && wanted(it->path())) found.push_back(it->path());
  }
  if (error) report({Kind::CannotLookThrough, base, error.message(), {}});
  return found;
}

// Repairs the recording `journal` marks; false when another running copy writes it.
bool RepairMarked(const fs::path& journal, const fs::path& file, const RepairReport& report) {
  if (JournalInUse(journal)) {
    report({Kind::WrittenElsewhere, file, {}, {}});
    return false;
  }
  std::error_code error;
  if (!fs::exists(file, error)) {
    report({Kind::RecordingGone, file, {}, {}});
  } else {
    const AviRepairResult r = RepairAvi(file);
    if (r.empty) {
      // Nothing to keep: it would only be a file with no picture and no sound.
      if (fs::remove(file, error))
        report({Kind::EmptyRemoved, file, r.problem.empty() ? "no picture and no sound" : r.problem, r});
      else
        report({Kind::CannotRemove, file, error.message(), r});
    } else if (r.repaired) {
      report({Kind::Repaired, file, {}, r});
      // The muxer labels MPEG-4 as DIVX and the program relabels it as XVID when the file
      // completes, which this file never did.
      const UniqueFd fd = OpenForUpdate(file);
      if (!fd)
        report({Kind::CannotOpenToLabel, file, std::strerror(errno), {}});
      else if (errno = 0; !LabelMpeg4AsXvid(fd.get()) && errno != 0)  // no DIVX label is no error
        report({Kind::CannotLabel, file, std::strerror(errno), {}});
    } else {
      report({Kind::CannotRepair, file, r.problem, r});
    }
  }
  return true;
}

// One file's repair cannot stop the start-up: whatever it meets, the file is kept and the reason
// reported.
void RepairRecording(const fs::path& journal, const RepairReport& report) {
  const fs::path file = RecordingOf(journal);
  try {
    if (!RepairMarked(journal, file, report)) return;
  } catch (const std::exception& e) {
    report({Kind::CannotRepair, file, e.what(), {}});
  } catch (...) {
    report({Kind::CannotRepair, file, "unknown failure", {}});
  }
  // The mark goes either way: a file that could not be repaired is reported once, not at every start.
  std::error_code error;
  if (!fs::remove(journal, error) && error) report({Kind::CannotRemove, journal, error.message(), {}});
}

bool IsHalfSavedPicture(const fs::path& file) {
  const std::u8string name = file.filename().u8string();
  return IsSnapshotTemporary(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
}

}  // namespace

void RepairAfterCrash(const fs::path& recordings, const fs::path& pictures, const RepairReport& report) {
  const auto isJournal = [](const fs::path& p) { return !RecordingOf(p).empty(); };
  for (const fs::path& journal : FilesUnder(recordings, isJournal, report)) RepairRecording(journal, report);
  for (const fs::path& temporary : FilesUnder(pictures, IsHalfSavedPicture, report)) {
    std::error_code error;
    if (fs::remove(temporary, error))
      report({Kind::PictureRemoved, temporary, {}, {}});
    else
      report({Kind::CannotRemove, temporary, error.message(), {}});
  }
}

}  // namespace vidmora
