#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/log/rotating_file_io.h"
#include "storage/logged_path.h"

namespace vidmora::rotating_file_io {

int OpenForAppend(const std::filesystem::path& file, std::size_t& size, std::string& error) {
  // Close-on-exec: programs started from here must not keep the log open.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + PathText(file) + ": " + std::strerror(errno);
    return -1;
  }
  struct stat status {};
  size = ::fstat(fd, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
  return fd;
}

long WriteSome(int fd, const char* data, std::size_t size) {
  ssize_t n;
  do n = ::write(fd, data, size);
  while (n < 0 && errno == EINTR);
  return n;
}

void Close(int fd) { ::close(fd); }

std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  return n == 0 ? file : std::filesystem::path(file.string() + "." + std::to_string(n));
}

std::string PathText(const std::filesystem::path& file) { return LoggedPath(file); }

}  // namespace vidmora::rotating_file_io
