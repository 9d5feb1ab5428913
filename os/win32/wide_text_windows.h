#pragma once
// The program keeps text in UTF-8; the Windows API takes names as UTF-16 through its wide (W)
// functions. The narrow (A) functions and std::filesystem::path's narrow constructor would go
// through the ANSI code page and lose every character it lacks (Chinese names on a Western system).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vidmora {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// A path in UTF-8, for the log.
std::string PathText(const std::filesystem::path& path);
// The system's words for a GetLastError() code, in UTF-8, e.g. "The file exists. (80)".
std::string Win32ErrorText(std::uint32_t code);

}  // namespace vidmora
