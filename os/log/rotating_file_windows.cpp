#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "os/log/rotating_file_io.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora::rotating_file_io {

int OpenForAppend(const std::filesystem::path& file, std::size_t& size, std::string& error) {
  // Not inherited: programs started from here must not keep the log open. Others may read it
  // while it is written (the CRT opens it shared).
  const int fd = ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    error = "cannot open " + vidmora::PathText(file) + ": " + std::strerror(errno);
    return -1;
  }
  struct _stat64 status {};
  size = ::_fstat64(fd, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
  return fd;
}

long WriteSome(int fd, const char* data, std::size_t size) { return ::_write(fd, data, static_cast<unsigned>(size)); }

void Close(int fd) { ::_close(fd); }

std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
  return n == 0 ? file : std::filesystem::path(file.native() + L"." + std::to_wstring(n));
}

std::string PathText(const std::filesystem::path& file) { return vidmora::PathText(file); }

}  // namespace vidmora::rotating_file_io
