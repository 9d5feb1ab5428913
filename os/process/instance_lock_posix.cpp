#include "os/process/instance_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "os/log/log_categories.h"

namespace vidmora {

InstanceLock::InstanceLock(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // Close-on-exec: a program started from here (xdg-open, a browser) must not inherit the lock
  // and keep holding it after this process has ended.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    qCWarning(lcFiles).noquote() << "the lock against a second running copy cannot be made at"
                                 << QString::fromStdString(file.string()) << "-" << std::strerror(errno);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return;
  }
  const int cause = errno;
  ::close(fd);
  if (cause == EWOULDBLOCK) {
    heldElsewhere_ = true;
    return;
  }
  qCWarning(lcFiles).noquote() << "the lock against a second running copy cannot be taken at"
                               << QString::fromStdString(file.string()) << "-" << std::strerror(cause);
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

void LetTheHolderComeForward() {}

}  // namespace vidmora
