#include "os/files/local_file_system.h"

#include <windows.h>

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

}  // namespace

bool LocalFileSystem::IsDirectory(std::string_view path) const {
  const DWORD attributes = Attributes(NativePath(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool LocalFileSystem::MakeDirectory(std::string_view path) {
  const std::filesystem::path native = NativePath(path);
  if (CreateDirectoryW(native.c_str(), nullptr)) return true;
  LogFailure("CreateDirectoryW", native, GetLastError());
  return false;
}

// The attributes of the name itself: a link or junction, even a dangling one, counts as taken too,
// so nothing is ever written through it.
bool LocalFileSystem::Exists(std::string_view path) const {
  return Attributes(NativePath(path)) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace vidmora
