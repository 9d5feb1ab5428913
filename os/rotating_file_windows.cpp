#include "os/rotating_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "os/wide_text_windows.h"

namespace vidmora {
namespace {

std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  return n == 0 ? file : std::filesystem::path(file.native() + L"." + std::to_wstring(n));
}

}  // namespace

RotatingFile::RotatingFile(std::filesystem::path file, std::size_t maxBytes, int keep)
    : file_(std::move(file)), maxBytes_(maxBytes), keep_(keep < 1 ? 1 : keep) {}

RotatingFile::~RotatingFile() {
  if (fd_ >= 0) ::_close(fd_);
}

bool RotatingFile::open() {
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  // Not inherited: programs started from here must not keep the log open. Others may read it
  // while it is written (the CRT opens it shared).
  fd_ = ::_wopen(file_.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd_ < 0) {
    error_ = "cannot open " + PathText(file_) + ": " + std::strerror(errno);
    return false;
  }
  struct _stat64 status {};
  size_ = ::_fstat64(fd_, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
  return true;
}

void RotatingFile::rotate() {
  ::_close(fd_);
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
    const int n = ::_write(fd_, data, static_cast<unsigned>(left));
    if (n <= 0) {
      error_ = "cannot write " + PathText(file_) + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      ::_close(fd_);  // opened again at the next line: the disk may have room by then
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
