#include "storage/atomic_file.h"

#include <cerrno>
#include <cstring>

#include "storage/file_calls.h"
#include "storage/logged_path.h"

namespace vidmora {
namespace {

bool Failed(std::string& error, const std::string& what) {
  error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    UniqueFd fd = CreateEmpty(temporary);
    if (!fd) return Failed(error, "cannot create " + LoggedPath(temporary));
    if (!WriteAt(fd.get(), bytes.data(), bytes.size(), 0) || !SyncData(fd.get())) {
      Failed(error, "cannot write " + LoggedPath(temporary));
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  // A rename over the old file (MoveFileEx with replace on Windows): a reader finds one or the other.
  std::error_code renamed;
  std::filesystem::rename(temporary, file, renamed);
  if (renamed) {
    error = "cannot rename " + LoggedPath(temporary) + " to " + LoggedPath(file.filename()) + ": " + renamed.message();
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  if (!SyncFolder(file.parent_path())) return Failed(error, "cannot sync " + LoggedPath(file.parent_path()));
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  UniqueFd fd = OpenForReading(file);
  std::uint64_t size = 0;
  if (!fd || !SizeOf(fd.get(), size)) return Failed(error, "cannot open " + LoggedPath(file));
  // Our own files are small; a huge one is not ours and is not read into memory.
  constexpr std::uint64_t kLargest = 1 << 20;
  if (size > kLargest) {
    error = LoggedPath(file) + " is " + std::to_string(size) + " bytes, too large to be ours";
    return false;
  }
  bytes.resize(size);
  if (size && !ReadAt(fd.get(), bytes.data(), size, 0)) return Failed(error, "cannot read " + LoggedPath(file));
  return true;
}

}  // namespace vidmora
