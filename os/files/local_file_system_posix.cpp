#include "os/files/local_file_system.h"

#include <sys/stat.h>

#include <cerrno>

#include "os/log/log_categories.h"
#include "os/files/native_path.h"
#include "os/files/file_failure_streaks.h"
#include "storage/logged_path.h"

namespace vidmora {
namespace {

// A name that is not there is an answer, not a failure.
bool Missing(int error) { return error == ENOENT || error == ENOTDIR; }

void LogFailure(const char* call, const std::filesystem::path& path, int error) {
  qCWarning(lcFiles).noquote() << call << QString::fromStdString(LoggedPath(path)) << "failed:" << qt_error_string(error);
}

// A folder is made again at every retry of a recording: its failure (a plain file in the way) is
// said when it starts and when the folder is there after all.
void FolderIsThere(const std::filesystem::path& path) {
  if (const auto line = FolderThere(path.string(), LoggedPath(path))) qCInfo(lcFiles).noquote() << QString::fromStdString(*line);
}

}  // namespace

bool LocalFileSystem::IsDirectory(std::string_view path) const {
  const std::filesystem::path native = NativePath(path);
  struct stat st {};
  if (::stat(native.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) FolderIsThere(native);
    return S_ISDIR(st.st_mode);
  }
  if (const int error = errno; !Missing(error)) LogFailure("stat", native, error);
  return false;
}

bool LocalFileSystem::MakeDirectory(std::string_view path) {
  const std::filesystem::path native = NativePath(path);
  if (::mkdir(native.c_str(), 0777) == 0) {
    FolderIsThere(native);
    return true;
  }
  const int error = errno;
  if (const auto line = FolderNotMade(native.string(), LoggedPath(native), "mkdir", qt_error_string(error).toStdString()))
    qCWarning(lcFiles).noquote() << QString::fromStdString(*line);
  return false;
}

// lstat: a dangling link counts as taken too, so nothing is ever written through it.
bool LocalFileSystem::Exists(std::string_view path) const {
  const std::filesystem::path native = NativePath(path);
  struct stat st {};
  if (::lstat(native.c_str(), &st) == 0) return true;
  if (const int error = errno; !Missing(error)) LogFailure("lstat", native, error);
  return false;
}

}  // namespace vidmora
