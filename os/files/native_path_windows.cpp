#include "os/files/native_path.h"

#include <windows.h>
#include <shlobj.h>

#include <atomic>

#include "os/log/service_log.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora {
namespace {

// A drive D: the program can record on. An optical drive often has the letter and takes no files.
bool HasDriveD() {
  switch (GetDriveTypeW(L"D:\\")) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_REMOTE:
    case DRIVE_RAMDISK: return true;
    default: return false;
  }
}

std::wstring ProfileFolder() {
  wchar_t* folder = nullptr;
  std::wstring profile;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &folder)) && folder) profile = folder;
  CoTaskMemFree(folder);
  if (profile.empty()) {
    wchar_t buffer[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"USERPROFILE", buffer, MAX_PATH) > 0) profile = buffer;
  }
  return profile.empty() ? L"C:\\" : profile;
}

// Said when the answer changes, starting from "D: is there": the first fall back, and each change after.
std::atomic<bool> fellBack{false};

std::wstring DriveD() {
  const bool present = HasDriveD();
  const std::wstring root = present ? std::wstring(L"D:") : ProfileFolder();
  if (fellBack.exchange(!present) == present) {
    if (present)
      ServiceLog(LogArea::Files, LogLevel::Info, "drive D: is there again: recordings and snapshots go to D:");
    else
      ServiceLog(LogArea::Files, LogLevel::Warning,
                 "there is no drive D: to record on: recordings and snapshots go to " + Utf8(root) + " instead");
  }
  return root;
}

}  // namespace

// "d:\Vidmora\2012年12月17日\" is D:\Vidmora\2012年12月17日\ (the user's profile folder when
// there is no drive D:). Names become UTF-16 here and nowhere else.
std::filesystem::path NativePath(std::string_view programPath) {
  std::wstring path = Wide(programPath);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  if (IsProgramPath(programPath)) {
    std::wstring rest = path.substr(2);
    std::wstring root = DriveD();
    // "d:" alone and "d:\" are the root; a profile folder is joined with one separator.
    if (root.size() > 2 && (rest.empty() || rest[0] != L'\\')) rest.insert(rest.begin(), L'\\');
    if (root.size() == 2 && rest.empty()) rest = L"\\";
    path = root + rest;
  }
  return std::filesystem::path(path);
}

}  // namespace vidmora
