#include "recording/capture_file_name.h"

namespace vidmora {

std::string CaptureFileName(std::string_view base, int slot, std::string_view extension, const DateTime& now) {
  return DayFolderPath(base, now) + SlotFileName(slot, extension, now);
}

std::string FirstFreeName(const FileSystem& fs, std::string_view path) {
  if (!fs.Exists(path)) return std::string(path);
  for (int n = 2;; ++n) {
    std::string candidate = NumberedName(path, n);
    if (!fs.Exists(candidate)) return candidate;
  }
}

}  // namespace vidmora
