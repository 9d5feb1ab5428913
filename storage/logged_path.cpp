#include "storage/logged_path.h"

namespace vidmora {
namespace {

// The length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one.
std::size_t Utf8Length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned least;  // the smallest code point of that length: shorter forms are not UTF-8
  if ((lead & 0xE0) == 0xC0) length = 2, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) length = 3, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) length = 4, least = 0x10000;
  else return 0;
  if (s.size() < length) return 0;
  unsigned code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string EscapedUtf8(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    if (const std::size_t n = Utf8Length(bytes)) {
      text.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
      continue;
    }
    const auto b = static_cast<unsigned char>(bytes.front());
    text += "\\x";
    text += kHex[b >> 4];
    text += kHex[b & 0xF];
    bytes.remove_prefix(1);
  }
  return text;
}

std::string LoggedPath(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();  // UTF-16 names convert whole
  return std::string(text.begin(), text.end());
#else
  return EscapedUtf8(path.native());
#endif
}

}  // namespace vidmora
