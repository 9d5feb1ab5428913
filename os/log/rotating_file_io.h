#pragma once
// What the log's rotating file needs of the operating system: the rest of it is the same everywhere.
#include <cstddef>
#include <filesystem>
#include <string>

namespace vidmora::rotating_file_io {

// Opens `file` for appending, not inherited by programs started from here; its size so far goes
// to `size`. -1 with `error` set when it cannot be opened.
int OpenForAppend(const std::filesystem::path& file, std::size_t& size, std::string& error);
// Writes some of `data`, retrying an interrupted call: the count written, or -1 with errno set.
long WriteSome(int fd, const char* data, std::size_t size);
void Close(int fd);
// `file` for n = 0, else `<file>.<n>`.
std::filesystem::path Numbered(const std::filesystem::path& file, int n);
// The path as UTF-8, for messages.
std::string PathText(const std::filesystem::path& file);

}  // namespace vidmora::rotating_file_io
