#include "storage/session_state.h"

#include <charconv>
#include <set>

#include "storage/atomic_file.h"

namespace vidmora {
namespace {

constexpr std::string_view kFirstLine = "# Vidmora session 1";

std::string SlotKey(size_t slot, std::string_view what) { return "slot" + std::to_string(slot + 1) + "." + std::string(what); }

bool ReadFlag(std::string_view value, bool& flag) {
  if (value != "0" && value != "1") return false;
  flag = value == "1";
  return true;
}

// Values are single lines: a line break inside one would start another key.
bool OneLine(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

}  // namespace

std::string SessionText(const Session& s) {
  std::string text = std::string(kFirstLine) + "\n";
  auto line = [&text](std::string_view key, std::string_view value) {
    // A line break would start another key: such a value is not kept, the slot gets its default.
    text.append(key).append("=").append(OneLine(value) ? value : std::string_view()).append("\n");
  };
  line("cameras", std::to_string(s.camerasInView));
  line("on_top", s.onTop ? "1" : "0");
  for (size_t i = 0; i < s.perSlot.size(); ++i) {
    line(SlotKey(i, "camera"), s.perSlot[i].camera);
    line(SlotKey(i, "format"), s.perSlot[i].format);
    line(SlotKey(i, "compression"), s.perSlot[i].compression);
    line(SlotKey(i, "records"), s.perSlot[i].records ? "1" : "0");
  }
  return text;
}

std::optional<Session> ParseSession(std::string_view text, std::string& why) {
  Session s;
  if (text.substr(0, kFirstLine.size()) != kFirstLine) {
    why = "it is not a session file";
    return std::nullopt;
  }
  // A file cut short by a full disk would hold a truncated last line: every key is required.
  std::set<std::string> seen;
  size_t at = 0;
  int lineNumber = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      why = "its last line is cut off";
      return std::nullopt;
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (++lineNumber == 1) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      why = "line " + std::to_string(lineNumber) + " is not key=value";
      return std::nullopt;
    }
    const std::string key(line.substr(0, eq));
    const std::string_view value = line.substr(eq + 1);
    bool ok = true;
    if (key == "cameras") {
      int n = 0;
      const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
      ok = r.ec == std::errc() && r.ptr == value.data() + value.size() && n >= 1 && n <= 4;
      s.camerasInView = n;
    } else if (key == "on_top") {
      ok = ReadFlag(value, s.onTop);
    } else {
      ok = false;
      for (size_t i = 0; i < s.perSlot.size() && !ok; ++i) {
        SlotSession& slot = s.perSlot[i];
        ok = true;
        if (key == SlotKey(i, "camera")) slot.camera = value;
        else if (key == SlotKey(i, "format")) slot.format = value;
        else if (key == SlotKey(i, "compression")) slot.compression = value;
        else if (key == SlotKey(i, "records")) ok = ReadFlag(value, slot.records);
        else ok = false;
      }
    }
    if (!ok) {
      why = "line " + std::to_string(lineNumber) + " does not read: " + std::string(line);
      return std::nullopt;
    }
    seen.insert(key);
  }
  const size_t expected = 2 + 4 * s.perSlot.size();
  if (seen.size() != expected) {
    why = "it holds " + std::to_string(seen.size()) + " of its " + std::to_string(expected) + " settings";
    return std::nullopt;
  }
  return s;
}

std::optional<Session> SessionFile::read(std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) {
    why = "no session was kept";
    return std::nullopt;
  }
  std::string text;
  if (!ReadWholeFile(file_, text, why)) return std::nullopt;
  held_ = text;
  return ParseSession(text, why);
}

bool SessionFile::keep(const Session& now, std::string& error) {
  std::string text = SessionText(now);
  if (held_ == text) return true;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (!WriteFileAtomically(file_, text, error)) return false;
  held_ = std::move(text);
  return true;
}

}  // namespace vidmora
