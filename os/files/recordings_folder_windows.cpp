#include "os/files/recordings_folder.h"

#include <windows.h>

#include "os/win32/wide_text_windows.h"

namespace vidmora {
namespace {

std::string Failure(const std::string& what, DWORD code) { return what + ": " + Win32ErrorText(code); }

bool Missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// A name directly below a folder: no separator, no "." or "..".
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

// Symbolic links and junctions are reparse points: never listed, never entered, never deleted.
bool IsLink(DWORD attributes) { return attributes & FILE_ATTRIBUTE_REPARSE_POINT; }

// Every entry of `folder` but "." and "..", with what FindFirstFileExW tells of it.
bool Entries(const std::wstring& folder, std::vector<WIN32_FIND_DATAW>& entries, DWORD& code) {
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    code = GetLastError();
    return false;
  }
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back(found);
  } while (FindNextFileW(search, &found));
  code = GetLastError();
  FindClose(search);
  return code == ERROR_NO_MORE_FILES;
}

// The handle's path as Windows resolved it, every link on the way followed.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH * 4, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
  path.resize(n > 0 && n < path.size() ? n : 0);
  return path;
}

std::wstring FinalPathOf(const std::wstring& folder) {
  const HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::wstring path = FinalPath(handle);
  CloseHandle(handle);
  return path;
}

}  // namespace

bool RecordingsFolder::list(Listing& out, std::string& error) const {
  const std::wstring base = base_.native();
  std::vector<WIN32_FIND_DATAW> folders;
  DWORD code = 0;
  if (!Entries(base, folders, code)) {
    if (Missing(code) && folders.empty()) return true;
    error = Failure("cannot read " + PathText(base_), code);
    return false;
  }
  bool ok = true;
  for (const WIN32_FIND_DATAW& folder : folders) {
    if (!(folder.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsLink(folder.dwFileAttributes)) continue;
    const std::string folderName = Utf8(folder.cFileName);
    std::vector<WIN32_FIND_DATAW> files;
    if (!Entries(base + L"\\" + folder.cFileName, files, code)) {
      if (Missing(code)) continue;  // gone meanwhile
      error = Failure("cannot read " + PathText(base_ / folder.cFileName), code);
      ok = false;
    }
    out.folders.push_back(folderName);
    for (const WIN32_FIND_DATAW& f : files) {
      if ((f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsLink(f.dwFileAttributes)) continue;
      const unsigned long long size = (unsigned long long)f.nFileSizeHigh << 32 | f.nFileSizeLow;
      // FindFirstFileExW tells neither the blocks nor the hard links: the size is what deleting gives back.
      out.files.push_back({folderName, Utf8(f.cFileName), size, size});
    }
  }
  return ok;
}

bool RecordingsFolder::space(Space& out, std::string& error) const {
  ULARGE_INTEGER freeToCaller{}, total{};
  if (!GetDiskFreeSpaceExW(base_.c_str(), &freeToCaller, &total, nullptr)) {
    error = Failure("free space of " + PathText(base_) + " unknown", GetLastError());
    return false;
  }
  out.freeBytes = freeToCaller.QuadPart;
  out.totalBytes = total.QuadPart;
  return true;
}

// The file is opened itself, a link as the link, and deleted through that handle once its
// resolved path shows it lies directly in a real folder of the base: a folder swapped for a
// junction meanwhile leads the handle elsewhere and nothing is deleted.
bool RecordingsFolder::removeFile(const std::string& folder, const std::string& name, unsigned long long& size,
                                  std::string& error) const {
  const std::filesystem::path path = base_ / Wide(folder) / Wide(name);
  if (!PlainName(folder) || !PlainName(name)) {
    error = "cannot delete " + PathText(path) + ": not a file directly in a folder of the base";
    return false;
  }
  const std::wstring folderPath = base_.native() + L"\\" + Wide(folder);
  const DWORD folderAttributes = GetFileAttributesW(folderPath.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES || IsLink(folderAttributes)) {
    error = folderAttributes == INVALID_FILE_ATTRIBUTES ? Failure("cannot delete " + PathText(path), GetLastError())
                                                        : "cannot delete " + PathText(path) + ": its folder is a link";
    return false;
  }
  const HANDLE file = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = Failure("cannot delete " + PathText(path), GetLastError());
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  bool ok = false;
  if (!GetFileInformationByHandle(file, &info)) {
    error = Failure("cannot delete " + PathText(path), GetLastError());
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsLink(info.dwFileAttributes)) {
    error = "cannot delete " + PathText(path) + ": no longer a plain file";
  } else if (const std::wstring expected = FinalPathOf(folderPath), actual = FinalPath(file);
             expected.empty() || actual.size() <= expected.size() + 1 ||
             actual.compare(0, expected.size() + 1, expected + L"\\") != 0 ||
             actual.find(L'\\', expected.size() + 1) != std::wstring::npos) {
    error = "cannot delete " + PathText(path) + ": it lies outside " + PathText(base_) + " now";
  } else {
    FILE_DISPOSITION_INFO disposition{TRUE};
    ok = SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    if (ok)
      size = (unsigned long long)info.nFileSizeHigh << 32 | info.nFileSizeLow;
    else
      error = Failure("cannot delete " + PathText(path), GetLastError());
  }
  CloseHandle(file);  // the file goes with its last handle
  return ok;
}

// RemoveDirectoryW removes only an empty folder; a link in its place is refused before.
RecordingsFolder::FolderRemoval RecordingsFolder::removeFolderIfEmpty(const std::string& folder,
                                                                      std::string& error) const {
  const std::filesystem::path path = base_ / Wide(folder);
  if (!PlainName(folder)) {
    error = "cannot remove " + folder + ": not a folder directly under " + PathText(base_);
    return FolderRemoval::Failed;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (IsLink(attributes) || !(attributes & FILE_ATTRIBUTE_DIRECTORY))) {
    error = "cannot remove " + PathText(path) + ": not a folder";
    return FolderRemoval::Failed;
  }
  if (RemoveDirectoryW(path.c_str())) return FolderRemoval::Removed;
  const DWORD code = GetLastError();
  if (code == ERROR_DIR_NOT_EMPTY) return FolderRemoval::NotEmpty;
  error = Failure("cannot remove " + PathText(path), code);
  return FolderRemoval::Failed;
}

}  // namespace vidmora
