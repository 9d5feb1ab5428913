#pragma once
#include "system/shell.h"

namespace vidmora {

// The desktop's default handlers: web addresses go to the browser, a program path ("d:\...") to the
// file manager. Never waits, never asks the user anything. A dispatcher missing from the PATH is the
// false result; one that is there but does not start is found out later and only logged.
class DesktopShell : public Shell {
 public:
  bool OpenUrl(std::string_view text) override;
};

}  // namespace vidmora
