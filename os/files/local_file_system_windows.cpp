#include "os/files/local_file_system.h"

#include <windows.h>

#include "os/files/file_failure_streaks.h"
#include "os/files/native_path.h"
#include "os/log/service_log.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora {
namespace {

// A name that is not there is an answer, not a failure.
bool Missing(DWORD code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_DRIVE;
}

void LogFailure(const char* call, const std::filesystem::path& path, DWORD code) {
  ServiceLog(LogArea::Files, LogLevel::Warning, std::string(call) + " " + PathText(path) + " failed: " + Win32ErrorText(code));
}

DWORD Attributes(const std::filesystem::path& native) {
  const DWORD attributes = GetFileAttributesW(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    if (const DWORD code = GetLastError(); !Missing(code)) LogFailure("GetFileAttributesW", native, code);
  return attributes;
}

// A folder is made again at every retry of a recording: its failure (a file in the way) is said
// when it starts and when the folder is there after all.
void FolderIsThere(const std::filesystem::path& path) {
  if (const auto line = FolderThere(PathText(path), PathText(path))) ServiceLog(LogArea::Files, LogLevel::Info, *line);
}

}  // namespace

bool LocalFileSystem::IsDirectory(std::string_view path) const {
  const std::filesystem::path native = NativePath(path);
  const DWORD attributes = Attributes(native);
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (folder) FolderIsThere(native);
  return folder;
}

bool LocalFileSystem::MakeDirectory(std::string_view path) {
  const std::filesystem::path native = NativePath(path);
  if (CreateDirectoryW(native.c_str(), nullptr)) {
    FolderIsThere(native);
    return true;
  }
  if (const auto line = FolderNotMade(PathText(native), PathText(native), "CreateDirectoryW", Win32ErrorText(GetLastError())))
    ServiceLog(LogArea::Files, LogLevel::Warning, *line);
  return false;
}

// The attributes of the name itself: a link or junction, even a dangling one, counts as taken too,
// so nothing is ever written through it.
bool LocalFileSystem::Exists(std::string_view path) const {
  return Attributes(NativePath(path)) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace vidmora
