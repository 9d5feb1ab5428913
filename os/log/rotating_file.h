#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vidmora {

// A text file that lines are appended to and that never grows past a size: when the next line
// would take it past `maxBytes`, it becomes `<name>.1` (the older ones `.2`, `.3`... up to
// `keep - 1`, the oldest dropped) and a new one is begun. Weeks of lines fill at most
// `keep` × `maxBytes` of the disk. Not thread-safe.
class RotatingFile {
 public:
  RotatingFile(std::filesystem::path file, std::size_t maxBytes, int keep);
  ~RotatingFile();
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;

  // Appends `line` (with its line end). False when it could not be written; `error()` then says
  // why. A file that could not be opened is tried again at the next line.
  bool append(std::string_view line);
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return file_; }

 private:
  bool open();
  void rotate();

  const std::filesystem::path file_;
  const std::size_t maxBytes_;
  const int keep_;
  int fd_ = -1;
  std::size_t size_ = 0;
  std::string error_;
};

}  // namespace vidmora
