#include "os/log/rotating_file.h"

#include <cerrno>
#include <cstring>

#include "os/log/rotating_file_io.h"

namespace vidmora {

using namespace rotating_file_io;

RotatingFile::RotatingFile(std::filesystem::path file, std::size_t maxBytes, int keep)
    : file_(std::move(file)), maxBytes_(maxBytes), keep_(keep < 1 ? 1 : keep) {}

RotatingFile::~RotatingFile() {
  if (fd_ >= 0) Close(fd_);
}

bool RotatingFile::open() {
  // The folder's own failure is the cause worth saying: opening the file in a folder that is not
  // there would only say "No such file or directory".
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) {
    error_ = "cannot make the folder " + PathText(file_.parent_path()) + " for " + PathText(file_.filename()) + ": " +
             error.message();
    return false;
  }
  fd_ = OpenForAppend(file_, size_, error_);
  return fd_ >= 0;
}

void RotatingFile::rotate() {
  Close(fd_);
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
    const long n = WriteSome(fd_, data, left);
    if (n <= 0) {
      error_ = "cannot write " + PathText(file_) + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      Close(fd_);  // opened again at the next line: the disk may have room by then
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
