#include "os/files/native_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/log/log_categories.h"

namespace vidmora {
namespace {

// The user's home: $HOME, else the password database's entry for this user. A session started
// without HOME (a service, a bare `env -i`) still records into the user's own folders, not "/".
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  int error = 0;
  while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (found && found->pw_dir && *found->pw_dir) return found->pw_dir;
  qCWarning(lcFiles).noquote() << "HOME is not set and the password database has no home for user" << ::getuid()
                               << (error ? ": " + qt_error_string(error) : QString()) << "; using /";
  return "/";
}

}  // namespace

std::filesystem::path NativePath(std::string_view programPath) {
  std::string path(programPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (IsProgramPath(path)) path = HomeDirectory() + path.substr(2);
  return std::filesystem::path(path);
}

}  // namespace vidmora
