#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace vidmora {

// Writes `bytes` as the whole of `file` so that a power cut at any moment leaves either the old
// file or the new one, never a mix or a cut one: a temporary file beside it, its data on the disk,
// then renamed over it. False, with the system's reason in `error`, when it could not; the old
// file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The whole of `file`; false, with `error`, when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

}  // namespace vidmora
