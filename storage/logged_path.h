#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace vidmora {

// A path as the log shows it: UTF-8, with every byte that is not part of valid UTF-8 written as
// \xNN. A name in another encoding would otherwise reach the log as replacement characters, and
// the file it names could not be told from another one.
std::string LoggedPath(const std::filesystem::path& path);
// The same for bytes already in hand.
std::string EscapedUtf8(std::string_view bytes);

}  // namespace vidmora
