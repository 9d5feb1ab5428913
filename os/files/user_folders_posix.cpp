#include "os/files/user_folders.h"

#include <cstdlib>

#include "os/files/native_path.h"

namespace vidmora {
namespace {

// The XDG rule: a variable that is unset, empty or relative counts as unset.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || *value != '/') return {};
  return value;
}

}  // namespace

std::filesystem::path StateFolder() {
  std::filesystem::path base = AbsoluteFromEnvironment("XDG_STATE_HOME");
  if (base.empty()) base = NativePath("d:") / ".local" / "state";
  return base / "vidmora";
}

std::filesystem::path ConfigFolder() {
  std::filesystem::path base = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  if (base.empty()) base = NativePath("d:") / ".config";
  return base / "vidmora";
}

std::filesystem::path RuntimeFolder() {
  std::filesystem::path runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
  return runtime.empty() ? StateFolder() : runtime;
}

}  // namespace vidmora
