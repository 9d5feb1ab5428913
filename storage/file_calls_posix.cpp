#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/file_calls.h"

namespace vidmora {

UniqueFd OpenForUpdate(const std::filesystem::path& file) { return UniqueFd(::open(file.c_str(), O_RDWR | O_CLOEXEC)); }

UniqueFd OpenForReading(const std::filesystem::path& file) {
  return UniqueFd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
}

UniqueFd CreateEmpty(const std::filesystem::path& file) {
  return UniqueFd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

bool ReadAt(int fd, void* into, std::size_t n, std::uint64_t at) {
  return ::pread(fd, into, n, off_t(at)) == ssize_t(n);
}

long long ReadSomeAt(int fd, void* into, std::size_t n, std::uint64_t at) { return ::pread(fd, into, n, off_t(at)); }

bool WriteAt(int fd, const void* from, std::size_t n, std::uint64_t at) {
  return ::pwrite(fd, from, n, off_t(at)) == ssize_t(n);
}

bool SizeOf(int fd, std::uint64_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  size = std::uint64_t(st.st_size);
  return true;
}

bool TruncateTo(int fd, std::uint64_t size) { return ::ftruncate(fd, off_t(size)) == 0; }

bool SyncData(int fd) { return ::fdatasync(fd) == 0; }

bool SyncFolder(const std::filesystem::path& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd && ::fsync(fd.get()) == 0;
}

bool LockNow(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool LockedElsewhere(int fd) { return ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK; }

bool RemoveAndClose(UniqueFd& fd, const std::filesystem::path& file) {
  const bool removed = ::unlink(file.c_str()) == 0 || errno == ENOENT;
  fd.reset();
  return removed;
}

}  // namespace vidmora
