#pragma once
#include <cstddef>
#include <filesystem>

namespace vidmora {

// What the program logs also goes to a plain-text file, one line per event:
//   2026-12-12T18:03:04.127+01:00 info vidmora.capture: slot 1: recording started: /home/...avi
// local time with its offset from UTC, the level, the logging category, the message. The program's
// own categories (vidmora.*) are written from info up, every other one from warning up. Each
// message still reaches the handler that was in place before (standard error, the journal).
// The file rotates by size; one that cannot be written is reported once in vidmora.files each
// time it stops working, and never holds up the program. Messages may come from any thread.
class LogFile {
 public:
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  static constexpr int kKeep = 5;
  explicit LogFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxBytes, int keep = kKeep);
  ~LogFile();  // puts the previous handler back
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
};

}  // namespace vidmora
