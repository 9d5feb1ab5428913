#include "os/files/recordings_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vidmora {
namespace {

// A descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string Failure(const std::string& what, int error) { return what + ": " + std::strerror(error); }

int OpenBase(const std::filesystem::path& base) {
  return ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A folder directly under the base; a link in its place is refused by the kernel (O_NOFOLLOW).
int OpenFolder(int baseFd, const std::string& folder) {
  if (folder.empty() || folder == "." || folder == ".." || folder.find('/') != std::string::npos) {
    errno = EINVAL;
    return -1;
  }
  return ::openat(baseFd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names in a folder, "." and ".." left out; consumes `fd`.
bool Names(int fd, std::vector<std::string>& names) {
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  errno = 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int error = errno;
  ::closedir(dir);
  errno = error;
  return error == 0;
}

}  // namespace

bool RecordingsFolder::list(Listing& out, std::string& error) const {
  Fd base(OpenBase(base_));
  if (!base) {
    if (errno == ENOENT) return true;
    error = Failure("cannot open " + base_.string(), errno);
    return false;
  }
  std::vector<std::string> folders;
  if (!Names(::dup(base.get()), folders)) {
    error = Failure("cannot read " + base_.string(), errno);
    return false;
  }
  bool ok = true;
  for (const std::string& folder : folders) {
    struct stat s {};
    if (::fstatat(base.get(), folder.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(s.st_mode)) continue;
    Fd dir(OpenFolder(base.get(), folder));
    if (!dir) {
      if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) continue;  // gone or replaced meanwhile
      error = Failure("cannot open " + (base_ / folder).string(), errno);
      ok = false;
      continue;
    }
    out.folders.push_back(folder);
    std::vector<std::string> names;
    if (!Names(::dup(dir.get()), names)) {
      error = Failure("cannot read " + (base_ / folder).string(), errno);
      ok = false;
    }
    for (const std::string& name : names) {
      struct stat f {};
      if (::fstatat(dir.get(), name.c_str(), &f, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(f.st_mode)) continue;
      const unsigned long long blocks = (unsigned long long)f.st_blocks * 512;
      out.files.push_back({folder, name, (unsigned long long)f.st_size, f.st_nlink > 1 ? 0 : blocks});
    }
  }
  return ok;
}

bool RecordingsFolder::space(Space& out, std::string& error) const {
  Fd base(OpenBase(base_));
  struct statvfs s {};
  if (!base || ::fstatvfs(base.get(), &s) != 0) {
    error = Failure("free space of " + base_.string() + " unknown", errno);
    return false;
  }
  out.freeBytes = (unsigned long long)s.f_bavail * s.f_frsize;
  out.totalBytes = (unsigned long long)s.f_blocks * s.f_frsize;
  return true;
}

bool RecordingsFolder::removeFile(const std::string& folder, const std::string& name, unsigned long long& size,
                                  std::string& error) const {
  const std::string path = (base_ / folder / name).string();
  Fd base(OpenBase(base_));
  Fd dir(base ? OpenFolder(base.get(), folder) : -1);
  struct stat s {};
  if (!dir || name.find('/') != std::string::npos ||
      ::fstatat(dir.get(), name.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) {
    error = Failure("cannot delete " + path, errno);
    return false;
  }
  if (!S_ISREG(s.st_mode)) {
    error = "cannot delete " + path + ": no longer a plain file";
    return false;
  }
  size = (unsigned long long)s.st_size;
  // unlinkat removes the entry itself: had it turned into a link since, only the link would go.
  if (::unlinkat(dir.get(), name.c_str(), 0) != 0) {
    error = Failure("cannot delete " + path, errno);
    return false;
  }
  return true;
}

RecordingsFolder::FolderRemoval RecordingsFolder::removeFolderIfEmpty(const std::string& folder,
                                                                      std::string& error) const {
  if (folder.empty() || folder == "." || folder == ".." || folder.find('/') != std::string::npos) {
    error = "cannot remove " + folder + ": not a folder directly under " + base_.string();
    return FolderRemoval::Failed;
  }
  Fd base(OpenBase(base_));
  // AT_REMOVEDIR removes only an empty real folder: a link in its place fails with ENOTDIR.
  if (base && ::unlinkat(base.get(), folder.c_str(), AT_REMOVEDIR) == 0) return FolderRemoval::Removed;
  if (errno == ENOTEMPTY || errno == EEXIST) return FolderRemoval::NotEmpty;
  error = Failure("cannot remove " + (base_ / folder).string(), errno);
  return FolderRemoval::Failed;
}

}  // namespace vidmora
