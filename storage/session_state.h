#pragma once
// What the program needs to come back as it was after a reboot, a crash or a power cut: the
// cameras in view, what each slot shows and records with, which slots record, and whether the
// window stays on top. Kept as a small text file of `key=value` lines; this module alone writes
// and reads it.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vidmora {

struct SlotSession {
  std::string camera;       // the camera the slot shows; empty while none is bound
  std::string format;       // the format chosen for it, as the capture engine writes it; empty: its own
  std::string compression;  // the compressor chosen, likewise
  bool records = false;     // only Stop clears it: the next start records again
  bool operator==(const SlotSession&) const = default;
};

struct Session {
  int camerasInView = 1;  // 1 to 4: slots 1..n are in view
  std::array<SlotSession, 4> perSlot;
  bool onTop = false;
  bool operator==(const Session&) const = default;
};

std::string SessionText(const Session&);

// The session a text holds; nullopt, with `why`, for text this module did not write (or that was
// damaged): a start then goes on as without a session.
std::optional<Session> ParseSession(std::string_view text, std::string& why);

// The session file as the running program keeps it: written whenever what it holds changes, and
// only then, each time whole (see WriteFileAtomically).
class SessionFile {
 public:
  explicit SessionFile(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& path() const { return file_; }
  // The session kept by an earlier run; nullopt, with `why`, when there is none or it does not read.
  std::optional<Session> read(std::string& why);
  // Writes `now` when it differs from what the file holds; false, with `error`, when that failed
  // (the next keep tries again).
  bool keep(const Session& now, std::string& error);

 private:
  std::filesystem::path file_;
  std::optional<std::string> held_;  // what the file holds, as far as this run knows
};

}  // namespace vidmora
