#include "os/files/file_io.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>

#include "os/files/file_failure_streaks.h"
#include "os/log/service_log.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora {
namespace {

// The errno that callers test for, from the system's code.
int ErrnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
  }
}

// Logs without disturbing errno, which callers read to tell why.
void LogFailure(const char* what, const std::filesystem::path& file, DWORD code) {
  ServiceLog(LogArea::Files, LogLevel::Warning,
             std::string(what) + " " + PathText(file) + " failed: " + Win32ErrorText(code));
  errno = ErrnoOf(code);
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

// CREATE_NEW fails on any name that is there, file or folder: nothing is ever written over.
// Others may read the file while it is written (a player showing the recording so far) and delete
// it (loop recording makes room), but not write it.
int CreateNewFile(const std::filesystem::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A recording that cannot start retries every few seconds under a new name in the same folder:
  // the folder's failure is said when it starts and when a file is made there again.
  const std::filesystem::path folder = file.parent_path();
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (const auto line = FileNotCreated(PathText(folder), PathText(file), Win32ErrorText(code)))
      ServiceLog(LogArea::Files, LogLevel::Warning, *line);
    errno = ErrnoOf(code);
    return -1;
  }
  if (const auto line = FileCreated(PathText(folder), PathText(folder))) ServiceLog(LogArea::Files, LogLevel::Info, *line);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    LogFailure("opening the descriptor of", file, ERROR_TOO_MANY_OPEN_FILES);
    errno = EMFILE;
  }
  return fd;
}

// Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is there and leaves both alone.
bool RenameWithoutReplacing(const std::filesystem::path& temp, const std::filesystem::path& file) {
  if (MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  LogFailure("renaming to", file, GetLastError());
  return false;
}

std::uint64_t FreeBytes(int fd) {
  // The volume the open file is on, asked through its own handle: the name it was opened under
  // may have been renamed since.
  wchar_t name[MAX_PATH * 2] = {};
  wchar_t volume[MAX_PATH * 2] = {};
  ULARGE_INTEGER freeToCaller{};
  const HANDLE handle = HandleOf(fd);
  DWORD code = ERROR_INVALID_HANDLE;
  if (handle != INVALID_HANDLE_VALUE) {
    const DWORD n = GetFinalPathNameByHandleW(handle, name, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n > 0 && n < MAX_PATH * 2 && GetVolumePathNameW(name, volume, MAX_PATH * 2) &&
        GetDiskFreeSpaceExW(volume, &freeToCaller, nullptr, nullptr))
      return freeToCaller.QuadPart;
    code = GetLastError();
  }
  // Asked after every chunk a recording writes: the same failure again is not said again.
  static std::atomic<DWORD> lastError{0};
  if (lastError.exchange(code) != code)
    ServiceLog(LogArea::Files, LogLevel::Warning,
               "free space of descriptor " + std::to_string(fd) + " unknown: " + Win32ErrorText(code));
  return UINT64_MAX;
}

bool FlushToDisk(int fd) {
  const HANDLE handle = HandleOf(fd);
  if (handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle)) return true;
  errno = ErrnoOf(handle == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : GetLastError());
  return false;
}

}  // namespace vidmora
