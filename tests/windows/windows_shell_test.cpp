// Web pages and folders go to the shell's "open" verb; what it cannot open is refused and logged
// with the path as Windows was asked for it. (A page or folder that opens would start a browser
// or Explorer under wine, so only the refusal is tried here.)
#include <windows.h>

#include <gtest/gtest.h>

#include "os/desktop/desktop_shell.h"
#include "tests/windows/service_log_lines.h"

namespace vidmora::test {
namespace {

TEST(DesktopShell, AFolderThatIsNotThereIsRefusedAndLoggedWithItsWindowsPath) {
  DesktopShell shell;
  EXPECT_FALSE(shell.OpenUrl("d:\\没有这个文件夹\\"));
  EXPECT_TRUE(ServiceLogHas("ShellExecuteW could not open D:\\没有这个文件夹\\ - "));
  EXPECT_FALSE(shell.OpenUrl(""));
}

}  // namespace
}  // namespace vidmora::test
