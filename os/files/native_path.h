#pragma once
#include <filesystem>
#include <string_view>

namespace vidmora {

// Maps a path in the program's own form onto this machine: the drive "d:" is the user's home
// directory and "\" separates levels. "d:\Vidmora\2012年12月17日\" -> $HOME/Vidmora/2012年12月17日/
// The home is $HOME, or the password database's entry for this user when HOME is unset or empty.
// Names stay UTF-8. Every file-system access of the program goes through this one mapping.
std::filesystem::path NativePath(std::string_view programPath);

// Whether `text` is a path in the program's own form (on drive d:), not a web address.
inline bool IsProgramPath(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' && (text[0] == 'd' || text[0] == 'D');
}

}  // namespace vidmora
