#pragma once
// What the OS services' plain cores (those that need no Qt) have to say reaches the program's log
// through this one function: the program routes it into its logging categories, a test build of
// the cores without Qt keeps the lines to look at them.
#include <string>

namespace vidmora {

enum class LogArea { Files, Hotkey, Shell, Termination, Program };
enum class LogLevel { Info, Warning, Critical };

// `message` is UTF-8.
void ServiceLog(LogArea area, LogLevel level, const std::string& message);

}  // namespace vidmora
