#include "os/process/instance_lock.h"

#include <windows.h>

#include "os/log/service_log.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora {

// A named mutex in the session's own namespace ("Local\"): one per user session, as the lock file
// is one per user's runtime folder on Linux. Windows closes the handle with the process, so a
// copy that crashed leaves nothing behind. The name is the lock file's path, which holds the
// user's folder; backslashes are the one character a name after the namespace may not hold.
InstanceLock::InstanceLock(const std::filesystem::path& file) {
  std::wstring name = file.native();
  for (wchar_t& c : name)
    if (c == L'\\') c = L'/';
  name = L"Local\\Vidmora:" + name;
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) {
    const DWORD code = GetLastError();
    if (code == ERROR_ACCESS_DENIED) {  // another user's process in this session made it
      heldElsewhere_ = true;
      return;
    }
    ServiceLog(LogArea::Files, LogLevel::Warning,
               "the lock against a second running copy cannot be made as " + Utf8(name) + " - " + Win32ErrorText(code));
    return;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    heldElsewhere_ = true;
    return;
  }
  mutex_ = mutex;
}

InstanceLock::~InstanceLock() {
  if (mutex_) CloseHandle(mutex_);  // the last handle closed ends the mutex
}

// Only a process that may take the foreground itself can hand it on: one started from Explorer
// may; one started in the background is refused, and the holder then flashes in the taskbar.
void LetTheHolderComeForward() {
  if (!AllowSetForegroundWindow(ASFW_ANY))
    ServiceLog(LogArea::Program, LogLevel::Info,
               "the running copy may not take the foreground: " + Win32ErrorText(GetLastError()));
}

}  // namespace vidmora
