#pragma once
// The few file calls storage needs that the C libraries spell differently: POSIX on Linux, the
// Microsoft C runtime under mingw-w64. Each returns what the underlying call returns, and errno
// tells why one failed, on both.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "storage/unique_fd.h"

namespace vidmora {

// Opened for reading and writing, binary, not inherited by programs started later.
UniqueFd OpenForUpdate(const std::filesystem::path& file);
UniqueFd OpenForReading(const std::filesystem::path& file);
// Created, or emptied when it exists.
UniqueFd CreateEmpty(const std::filesystem::path& file);

// Whole reads and writes at an offset; false on a short one.
bool ReadAt(int fd, void* into, std::size_t n, std::uint64_t at);
// What was read at `at`, at most `n` bytes; -1 on an error.
long long ReadSomeAt(int fd, void* into, std::size_t n, std::uint64_t at);
bool WriteAt(int fd, const void* from, std::size_t n, std::uint64_t at);
bool SizeOf(int fd, std::uint64_t& size);
bool TruncateTo(int fd, std::uint64_t size);
// The file's data has reached the disk.
bool SyncData(int fd);

// The folder's entries (a name just created or replaced) have reached the disk; true where the
// system keeps them with the file's data anyway.
bool SyncFolder(const std::filesystem::path& folder);

// An exclusive lock that lasts while `fd` is open, taken without waiting; it goes with the process.
bool LockNow(int fd);
// Whether another open description holds the lock on the file behind `fd`.
bool LockedElsewhere(int fd);

// Removes `file`, which `fd` holds open and locked, and closes it: the lock is kept until the name
// is gone where the system allows it, so no one finds the file unlocked in between.
bool RemoveAndClose(UniqueFd& fd, const std::filesystem::path& file);

}  // namespace vidmora
