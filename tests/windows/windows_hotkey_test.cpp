// The global hotkey on Windows: RegisterHotKey under the ids the service hands out, refused while
// any other thread or program holds the combination, and a real key press arriving as WM_HOTKEY at
// the label's feedback.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "os/desktop/hotkeys/hotkey_grabs_windows.h"
#include "os/desktop/hotkeys/hotkey_platform.h"
#include "os/desktop/hotkeys/hotkey_service.h"
#include "tests/windows/service_log_lines.h"

namespace vidmora::test {
namespace {

struct Feedback {
  std::uintptr_t label;
  long a, b;
  friend bool operator==(const Feedback&, const Feedback&) = default;
};
std::vector<Feedback> feedbacks;  // the GUI thread's, as the real feedback is

bool RecordFeedback(std::uintptr_t label, long a, long b) {
  feedbacks.push_back({label, a, b});
  return true;
}

constexpr std::uintptr_t kLabel = 0x1234;

// A window on the calling thread, as the program's main window is.
HWND MakeWindow() {
  static const bool registered = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"VidmoraHotkeyTest";
    return RegisterClassW(&c) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindowExW(0, L"VidmoraHotkeyTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The thread's message loop, as Qt's dispatcher runs it: each message goes past the hotkey grabs first.
// Runs until `done` holds or the deadline passes; true when it held.
bool PumpUntil(Win32HotkeyGrabs& grabs, const std::function<bool()>& done, DWORD timeoutMs = 10000) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(deadline - now), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      grabs.OnMessage(reinterpret_cast<std::uintptr_t>(msg.hwnd), msg.message, msg.wParam);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

// Holds a combination on a window of its own thread, as another program's would be, until destroyed.
class OtherHolder {
 public:
  OtherHolder(UINT modifiers, UINT key) {
    thread_ = std::thread([this, modifiers, key] {
      HWND window = MakeWindow();
      threadId_ = GetCurrentThreadId();
      registered_ = RegisterHotKey(window, 7, modifiers, key);
      SetEvent(ready_);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      UnregisterHotKey(window, 7);
      DestroyWindow(window);
    });
    WaitForSingleObject(ready_, INFINITE);
  }
  ~OtherHolder() {
    while (!PostThreadMessageW(threadId_, WM_QUIT, 0, 0)) Sleep(1);
    thread_.join();
    CloseHandle(ready_);
  }
  bool registered() const { return registered_; }

 private:
  HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool registered_ = false;
  std::thread thread_;
  DWORD threadId_ = 0;
};

class Hotkey : public ::testing::Test {
 protected:
  void SetUp() override {
    feedbacks.clear();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { DestroyWindow(window); }
  std::uintptr_t w() const { return reinterpret_cast<std::uintptr_t>(window); }

  HWND window = MakeWindow();
  std::unique_ptr<Win32HotkeyGrabs> ownGrabs = std::make_unique<Win32HotkeyGrabs>();
  Win32HotkeyGrabs& grabs = *ownGrabs;  // the platform owns them; the message loop hands them messages
  HotkeyPlatform platform{std::move(ownGrabs), &RecordFeedback};
  HotkeyService service{platform};
};

TEST(HotkeyModifiers, RegistrationCodesBecomeTheModFlags) {
  struct Case {
    int code;
    unsigned flags;
  } cases[] = {
      {1, MOD_CONTROL},         {2, MOD_SHIFT},           {3, MOD_CONTROL | MOD_SHIFT}, {4, MOD_ALT},
      {5, MOD_CONTROL | MOD_ALT}, {6, MOD_SHIFT | MOD_ALT}, {0, 0},                    {8, MOD_WIN},
      {kModShift | 0x4000, MOD_SHIFT | MOD_NOREPEAT},  // any other code is bits already
  };
  for (const Case& c : cases) EXPECT_EQ(Win32Modifiers(ModifierBits(c.code)), c.flags) << "code " << c.code;
  EXPECT_EQ(Win32Modifiers(16), std::nullopt);
  EXPECT_EQ(Win32Modifiers(-1), std::nullopt);
}

TEST_F(Hotkey, IdsCountEveryRegistrationAndTheFirstSurvivesARefusedSecond) {
  EXPECT_EQ(service.RegisterHotkey(w(), kLabel, 2, VK_F1), 33001);
  EXPECT_EQ(service.heldId(w(), 2, VK_F1), 33001);
  // The same combination again is refused by Windows itself, and its id is used up all the same.
  EXPECT_EQ(service.RegisterHotkey(w(), kLabel, 2, VK_F1), 0);
  EXPECT_EQ(service.counter(), 2);
  EXPECT_EQ(service.lastId(), 33002);
  EXPECT_EQ(service.filterCount(), 2);
  EXPECT_TRUE(ServiceLogHas("hotkey 33002 refused: RegisterHotKey"));
  EXPECT_EQ(service.RegisterHotkey(w(), kLabel, 5, 'Q'), 33003);

  // Giving back the refused id 0 keeps the filter, so the first registration still reaches the label.
  service.UnregisterHotkey(w(), 0);
  EXPECT_TRUE(service.filterInstalled());
  PostMessageW(window, WM_HOTKEY, 33001, MAKELPARAM(MOD_SHIFT, VK_F1));
  ASSERT_TRUE(PumpUntil(grabs, [] { return !feedbacks.empty(); }));
  EXPECT_EQ(feedbacks, (std::vector<Feedback>{{kLabel, 33001, 0}}));

  EXPECT_TRUE(service.UnregisterHotkey(w(), 33003));
  EXPECT_TRUE(service.UnregisterHotkey(w(), 33001));
  EXPECT_FALSE(service.filterInstalled());
  EXPECT_FALSE(service.HoldsHotkey(w(), 2, VK_F1));
  // Given back for real: another thread can take it now.
  OtherHolder other(MOD_SHIFT, VK_F1);
  EXPECT_TRUE(other.registered());
}

TEST_F(Hotkey, ACombinationThatAnotherThreadHoldsIsRefusedUntilItLetsGo) {
  {
    OtherHolder other(MOD_CONTROL | MOD_ALT, VK_F12);
    ASSERT_TRUE(other.registered());
    EXPECT_EQ(service.RegisterHotkey(w(), kLabel, 5, VK_F12), 0);
    EXPECT_FALSE(service.HoldsHotkey(w(), 5, VK_F12));
  }
  EXPECT_EQ(service.RegisterHotkey(w(), kLabel, 5, VK_F12), 33002);
  EXPECT_TRUE(service.HoldsHotkey(w(), 5, VK_F12));
}

TEST_F(Hotkey, ACombinationThatAnotherProgramHoldsIsRefused) {
  // Another process holds Shift+F1 until this one lets it go.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=HotkeyHolder.*";
  const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"Local\\VidmoraTestHotkeyHolderReady");
  const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"Local\\VidmoraTestHotkeyHolderRelease");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);

  EXPECT_EQ(service.RegisterHotkey(w(), kLabel, 2, VK_F1), 0);

  SetEvent(release);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(code, 0u) << "the holder could not take the combination";
  for (HANDLE h : {process.hThread, process.hProcess, ready, release}) CloseHandle(h);
  EXPECT_EQ(service.RegisterHotkey(w(), kLabel, 2, VK_F1), 33002);
}

// Run by the test above in a process of its own (skipped when run on its own).
TEST(HotkeyHolder, HoldsShiftF1UntilReleased) {
  if (std::string(GetCommandLineA()).find("HotkeyHolder") == std::string::npos) GTEST_SKIP();
  HWND window = MakeWindow();
  ASSERT_TRUE(RegisterHotKey(window, 1, MOD_SHIFT, VK_F1));
  const HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Local\\VidmoraTestHotkeyHolderReady");
  const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, L"Local\\VidmoraTestHotkeyHolderRelease");
  ASSERT_TRUE(ready && release);
  SetEvent(ready);
  WaitForSingleObject(release, 60000);
  UnregisterHotKey(window, 1);
}

TEST_F(Hotkey, AKeyPressOfTheCombinationReachesTheLatestCallersLabel) {
  ASSERT_EQ(service.RegisterHotkey(w(), 0x1111, 2, VK_F1), 33001);
  ASSERT_EQ(service.RegisterHotkey(w(), kLabel, 1, 'H'), 33002);  // the latest caller's label gets every press
  INPUT keys[4] = {};
  const WORD sequence[4][2] = {{VK_SHIFT, 0}, {VK_F1, 0}, {VK_F1, KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i][0];
    keys[i].ki.dwFlags = sequence[i][1];
  }
  ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
  ASSERT_TRUE(PumpUntil(grabs, [] { return !feedbacks.empty(); })) << "no WM_HOTKEY arrived";
  EXPECT_EQ(feedbacks.front(), (Feedback{kLabel, 33001, 0}));
}

}  // namespace
}  // namespace vidmora::test
