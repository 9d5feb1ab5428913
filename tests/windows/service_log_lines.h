#pragma once
// The OS services' log in the tests under wine: every line kept, to be looked at, and shown on
// standard error as the program's log would.
#include <string>
#include <vector>

namespace vidmora::test {

std::vector<std::string> ServiceLogLines();
// Whether a line said so far holds `text`.
bool ServiceLogHas(const std::string& text);

}  // namespace vidmora::test
