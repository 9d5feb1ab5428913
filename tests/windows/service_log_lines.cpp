#include "tests/windows/service_log_lines.h"

#include <cstdio>
#include <mutex>

#include "os/log/service_log.h"

namespace vidmora {
namespace {

std::mutex mutex;
std::vector<std::string> lines;

}  // namespace

void ServiceLog(LogArea, LogLevel level, const std::string& message) {
  std::lock_guard lock(mutex);
  const char* levelName = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "critical";
  lines.push_back(std::string(levelName) + ": " + message);
  std::fprintf(stderr, "%s\n", lines.back().c_str());
}

namespace test {

std::vector<std::string> ServiceLogLines() {
  std::lock_guard lock(mutex);
  return lines;
}

bool ServiceLogHas(const std::string& text) {
  for (const std::string& line : ServiceLogLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace test
}  // namespace vidmora
