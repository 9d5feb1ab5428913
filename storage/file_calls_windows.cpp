// The Microsoft C runtime has no pread, pwrite or flock: an offset is set before each read or
// write (a descriptor here is used by one thread at a time), and the lock is _locking's on the
// first byte, which Windows enforces on every other handle to the file.
#include <fcntl.h>
#include <io.h>
#include <sys/locking.h>
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <climits>

#include "storage/file_calls.h"

namespace vidmora {

namespace {
constexpr int kShared = _O_BINARY | _O_NOINHERIT;

bool Seek(int fd, std::uint64_t at) { return ::_lseeki64(fd, (long long)at, SEEK_SET) == (long long)at; }
}  // namespace

UniqueFd OpenForUpdate(const std::filesystem::path& file) { return UniqueFd(::_wopen(file.c_str(), _O_RDWR | kShared)); }

UniqueFd OpenForReading(const std::filesystem::path& file) {
  return UniqueFd(::_wopen(file.c_str(), _O_RDONLY | kShared));
}

UniqueFd CreateEmpty(const std::filesystem::path& file) {
  return UniqueFd(::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | kShared, _S_IREAD | _S_IWRITE));
}

long long ReadSomeAt(int fd, void* into, std::size_t n, std::uint64_t at) {
  if (!Seek(fd, at)) return -1;
  long long done = 0;
  while (std::size_t(done) < n) {
    const unsigned part = unsigned(std::min<std::size_t>(n - std::size_t(done), INT_MAX));
    const int got = ::_read(fd, static_cast<char*>(into) + done, part);
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

bool ReadAt(int fd, void* into, std::size_t n, std::uint64_t at) { return ReadSomeAt(fd, into, n, at) == (long long)n; }

bool WriteAt(int fd, const void* from, std::size_t n, std::uint64_t at) {
  if (!Seek(fd, at)) return false;
  std::size_t done = 0;
  while (done < n) {
    const unsigned part = unsigned(std::min<std::size_t>(n - done, INT_MAX));
    const int put = ::_write(fd, static_cast<const char*>(from) + done, part);
    if (put <= 0) return false;
    done += std::size_t(put);
  }
  return true;
}

bool SizeOf(int fd, std::uint64_t& size) {
  struct _stat64 st {};
  if (::_fstat64(fd, &st) != 0) return false;
  size = std::uint64_t(st.st_size);
  return true;
}

bool TruncateTo(int fd, std::uint64_t size) { return ::_chsize_s(fd, (long long)size) == 0; }

bool SyncData(int fd) { return ::_commit(fd) == 0; }

// NTFS journals a rename with the file system's metadata: there is no folder to flush.
bool SyncFolder(const std::filesystem::path&) { return true; }

bool LockNow(int fd) { return Seek(fd, 0) && ::_locking(fd, _LK_NBLCK, 1) == 0; }

bool LockedElsewhere(int fd) {
  if (!Seek(fd, 0)) return false;
  // Taken as held on any failure: the runtimes do not all set errno here (wine's leaves it as it
  // was), and a file left alone for a start is better than one repaired while it is written.
  if (::_locking(fd, _LK_NBLCK, 1) != 0) return true;
  Seek(fd, 0);
  ::_locking(fd, _LK_UNLCK, 1);
  return false;
}

bool RemoveAndClose(UniqueFd& fd, const std::filesystem::path& file) {
  // Windows removes no file that is open without sharing its deletion: closed first.
  fd.reset();
  return ::_wunlink(file.c_str()) == 0 || errno == ENOENT;
}

}  // namespace vidmora
