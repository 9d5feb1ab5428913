#include "os/rotating_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vidmora {
namespace {

std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
}

}  // namespace

RotatingFile::RotatingFile(std::filesystem::path file, std::size_t maxBytes, int keep)
    : file_(std::move(file)), maxBytes_(maxBytes), keep_(keep < 1 ? 1 : keep) {}

RotatingFile::~RotatingFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RotatingFile::open() {
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  // Close-on-exec: programs started from here must not keep the log open.
  fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = "cannot open " + file_.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  size_ = ::fstat(fd_, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
  return true;
}

void RotatingFile::rotate() {
  ::close(fd_);
  fd_ = -1;
  std::error_code ignored;  // a number missing in the row is no error
  std::filesystem::remove(Numbered(file_, keep_ - 1), ignored);
  for (int n = keep_ - 2; n >= 0; --n) std::filesystem::rename(Numbered(file_, n), Numbered(file_, n + 1), ignored);
}

bool RotatingFile::append(std::string_view line) {
  std::string text(line);
  text += '\n';
  if (fd_ < 0 && !open()) return false;
  if (size_ > 0 && size_ + text.size() > maxBytes_) {
    rotate();
    if (!open()) return false;
  }
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = "cannot write " + file_.string() + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      ::close(fd_);  // opened again at the next line: the disk may have room by then
      fd_ = -1;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
    size_ += static_cast<std::size_t>(n);
  }
  error_.clear();
  return true;
}

}  // namespace vidmora
