#include "storage/avi_fourcc.h"

#include <cstring>
#include <string>

#include "storage/file_calls.h"

namespace vidmora {

bool LabelMpeg4AsXvid(int fd) {
  std::string header(8192, '\0');  // the stream headers sit at the start of the file
  const long long n = ReadSomeAt(fd, header.data(), header.size(), 0);
  if (n <= 0) return false;
  header.resize(size_t(n));
  // "strh", its size, then the stream type: the video stream's header. Any of these may sit at the
  // very end of what was read (a stray "strh" in codec data, a file cut short): every field read
  // must lie inside it.
  const auto fourccAt = [&](size_t at, const char* fourcc) {
    return at <= header.size() && header.size() - at >= 4 && header.compare(at, 4, fourcc) == 0;
  };
  size_t strh = header.find("strh");
  while (strh != std::string::npos && !fourccAt(strh + 8, "vids")) strh = header.find("strh", strh + 4);
  const size_t strf = strh == std::string::npos ? strh : header.find("strf", strh);
  if (strf == std::string::npos || strf + 28 > header.size()) return false;
  const size_t handler = strh + 12, compression = strf + 24;  // fccHandler, biCompression
  if (!fourccAt(handler, "DIVX") || !fourccAt(compression, "DIVX")) return false;
  return WriteAt(fd, "XVID", 4, handler) && WriteAt(fd, "XVID", 4, compression);
}

}  // namespace vidmora
