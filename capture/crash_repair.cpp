#include "capture/crash_repair.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "capture/avi_fourcc.h"
#include "capture/avi_repair.h"
#include "capture/recording_journal.h"
#include "os/log/log_categories.h"

namespace vidmora {

namespace fs = std::filesystem;

namespace {

// The regular files under `base`, through the symbolic links people use to put their recordings
// on a bigger disk. A missing base is not an error: nothing was recorded yet.
std::vector<fs::path> FilesUnder(const fs::path& base, const std::function<bool(const fs::path&)>& wanted) {
  std::vector<fs::path> found;
  std::error_code error;
  if (!fs::exists(base, error)) return found;
  fs::recursive_directory_iterator it(
      base, fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && wanted(it->path())) found.push_back(it->path());
  }
  if (error) qCWarning(lcRepair) << "cannot look through" << base.c_str() << ":" << error.message().c_str();
  return found;
}

void RepairRecording(const fs::path& journal) {
  const fs::path file = RecordingOf(journal);
  if (JournalInUse(journal)) {
    qCInfo(lcRepair) << file.c_str() << "is being recorded by another running copy of the program: left alone";
    return;
  }
  std::error_code error;
  if (!fs::exists(file, error)) {
    qCInfo(lcRepair) << "the cut-off recording" << file.c_str() << "is gone; its mark is removed";
  } else {
    const AviRepairResult r = RepairAvi(file);
    if (r.repaired) {
      qCInfo(lcRepair) << "repaired" << file.c_str() << "after a crash:" << r.videoFrames << "frames,"
                       << r.soundBytes << "bytes of sound," << r.cutBytes << "torn bytes cut off,"
                       << r.extendedRiffs << "OpenDML parts";
      // The muxer labels MPEG-4 as DIVX and the program relabels it as XVID when the file
      // completes, which this file never did.
      const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0)
        qCWarning(lcRepair) << "cannot open" << file.c_str() << "to label it:" << std::strerror(errno);
      else if (errno = 0; !LabelMpeg4AsXvid(fd) && errno != 0)  // no DIVX label is no error
        qCWarning(lcRepair) << "cannot label" << file.c_str() << "as XVID:" << std::strerror(errno);
      if (fd >= 0) ::close(fd);
    } else {
      qCWarning(lcRepair) << "cannot repair" << file.c_str() << "(kept as it is):" << r.problem.c_str();
    }
  }
  // The mark goes either way: a file that could not be repaired is reported once, not at every start.
  if (!fs::remove(journal, error) && error)
    qCWarning(lcRepair) << "cannot remove" << journal.c_str() << ":" << error.message().c_str();
}

}  // namespace

bool IsSnapshotTemporary(const fs::path& file) {
  // ".<name>.bmp.XXXXXX", as mkstemp fills it in.
  const std::string name = file.filename().string();
  const size_t bmp = name.rfind(".bmp.");
  return name.size() > 1 && name[0] == '.' && bmp != std::string::npos && bmp > 0 && name.size() - bmp == 11;
}

void RepairAfterCrash(const fs::path& recordings, const fs::path& pictures) {
  for (const fs::path& journal : FilesUnder(recordings, [](const fs::path& p) { return !RecordingOf(p).empty(); }))
    RepairRecording(journal);
  for (const fs::path& temporary : FilesUnder(pictures, IsSnapshotTemporary)) {
    std::error_code error;
    if (fs::remove(temporary, error))
      qCInfo(lcRepair) << "removed" << temporary.c_str() << ", a picture a crash left half-saved";
    else
      qCWarning(lcRepair) << "cannot remove" << temporary.c_str() << ":" << error.message().c_str();
  }
}

}  // namespace vidmora
