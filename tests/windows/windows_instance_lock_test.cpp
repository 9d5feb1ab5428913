// One running program per user session: the named mutex is held by the first, refused to every
// other while it lives, and free again when its holder ends, however it ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "os/process/instance_lock.h"
#include "os/files/user_folders.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora::test {
namespace {

// This test program started again with `arguments`; its exit code.
DWORD RunSelf(const std::wstring& arguments) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return DWORD(-1);
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = DWORD(-1);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(InstanceLock, TheFirstHoldsItAndEveryOtherIsToldItIsHeldUntilTheFirstEnds) {
  const std::filesystem::path file = RuntimeFolder() / L"vidmora.lock";
  {
    InstanceLock first(file);
    ASSERT_TRUE(first.held());
    EXPECT_FALSE(first.heldElsewhere());
    InstanceLock second(file);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.heldElsewhere());
    // Another program of the same session is refused as well.
    EXPECT_EQ(RunSelf(L"--gtest_filter=InstanceLockChild.*"), 0u);
    // A lock of another name is another lock.
    InstanceLock other(file.parent_path() / L"其他.lock");
    EXPECT_TRUE(other.held());
  }
  InstanceLock after(file);
  EXPECT_TRUE(after.held());
}

// Run by the test above in a process of its own (skipped when run on its own).
TEST(InstanceLockChild, IsRefusedWhileTheParentHoldsTheLock) {
  if (std::string(GetCommandLineA()).find("InstanceLockChild") == std::string::npos) GTEST_SKIP();
  InstanceLock lock(RuntimeFolder() / L"vidmora.lock");
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(lock.heldElsewhere());
}

TEST(InstanceLock, ALockWhoseHolderWasKilledIsFreeAgain) {
  // The child takes the lock and is ended before it can let go.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=InstanceLockHolder.*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"Local\\VidmoraTestLockHolderReady");
  ASSERT_TRUE(ready);
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  const std::filesystem::path file = RuntimeFolder() / L"held.lock";
  // The child says when it holds the lock; a probe of ours before that would take it itself.
  ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);
  {
    InstanceLock probe(file);
    ASSERT_TRUE(probe.heldElsewhere());
  }
  TerminateProcess(process.hProcess, 9);
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(ready);
  InstanceLock after(file);
  EXPECT_TRUE(after.held());
}

TEST(InstanceLockHolder, HoldsTheLockUntilKilled) {
  if (std::string(GetCommandLineA()).find("InstanceLockHolder") == std::string::npos) GTEST_SKIP();
  InstanceLock lock(RuntimeFolder() / L"held.lock");
  ASSERT_TRUE(lock.held());
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Local\\VidmoraTestLockHolderReady");
  ASSERT_TRUE(ready);
  SetEvent(ready);
  Sleep(INFINITE);  // until the parent kills this process
}

}  // namespace
}  // namespace vidmora::test
