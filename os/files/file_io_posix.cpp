#include "os/files/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "os/log/log_categories.h"
#include "os/files/file_failure_streaks.h"
#include "storage/logged_path.h"

namespace vidmora {
namespace {

// Logs without disturbing errno, which callers read to tell why.
void LogFailure(const char* what, const std::filesystem::path& file, int error) {
  qCWarning(lcFiles).noquote() << what << QString::fromStdString(LoggedPath(file)) << "failed:" << qt_error_string(error);
  errno = error;
}

}  // namespace

int CreateNewFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const std::string folder = file.parent_path().string();
  // A recording that cannot start retries every few seconds under a new name in the same folder:
  // the folder's failure is said when it starts and when a file is made there again.
  if (fd >= 0) {
    if (const auto line = FileCreated(folder, LoggedPath(folder))) qCInfo(lcFiles).noquote() << QString::fromStdString(*line);
    return fd;
  }
  const int error = errno;
  if (const auto line = FileNotCreated(folder, LoggedPath(file), qt_error_string(error).toStdString()))
    qCWarning(lcFiles).noquote() << QString::fromStdString(*line);
  errno = error;
  return fd;
}

bool RenameWithoutReplacing(const std::filesystem::path& temp, const std::filesystem::path& file) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    LogFailure("renaming to", file, errno);
    return false;
  }
  // File systems without RENAME_NOREPLACE: a hard link fails on an existing name as well.
  if (::link(temp.c_str(), file.c_str()) != 0) {
    LogFailure("linking to", file, errno);
    return false;
  }
  ::unlink(temp.c_str());
  return true;
}

std::uint64_t FreeBytes(int fd) {
  struct statvfs s {};
  if (::fstatvfs(fd, &s) == 0) return std::uint64_t(s.f_bavail) * s.f_frsize;
  // Asked after every chunk a recording writes: the same failure again is not said again.
  static std::atomic<int> lastError{0};
  if (const int error = errno; lastError.exchange(error) != error)
    qCWarning(lcFiles).noquote() << "free space of descriptor" << fd << "unknown:" << qt_error_string(error);
  return UINT64_MAX;
}

bool FlushToDisk(int fd) { return ::fdatasync(fd) == 0; }

}  // namespace vidmora
