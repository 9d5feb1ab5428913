// The hotkey bookkeeping every desktop shares, over key grabs that only record what they were asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "os/desktop/hotkeys/hotkey_platform.h"

namespace vidmora::test {
namespace {

constexpr std::uintptr_t kWindow = 0x1234, kOtherWindow = 0x9999;
constexpr int kF1 = 112, kF2 = 113;

struct Calls {
  std::vector<std::string> log;  // "grab 7", "ungrab 7", "hook", "unhook", in order
  bool refuseGrabs = false;
  bool failUngrabs = false;
  HotkeyPresses* presses = nullptr;
};

class RecordedGrabs : public HotkeyGrabs {
 public:
  explicit RecordedGrabs(Calls& calls) : calls_(calls) {}
  bool Grab(std::uintptr_t, int id, int, int) override {
    calls_.log.push_back("grab " + std::to_string(id));
    return !calls_.refuseGrabs;
  }
  bool Ungrab(std::uintptr_t, int id) override {
    calls_.log.push_back("ungrab " + std::to_string(id));
    return !calls_.failUngrabs;
  }
  void Hook(HotkeyPresses* presses) override {
    calls_.log.push_back(presses ? "hook" : "unhook");
    calls_.presses = presses;
  }

 private:
  Calls& calls_;
};

struct Presses : HotkeyFilter {
  std::vector<int> ids;
  void OnHotkeyMessage(int id) override { ids.push_back(id); }
};

bool RecordFeedback(std::uintptr_t, long, long) { return true; }

TEST(HotkeyPlatform, OnlyWhatTheDesktopGrantedIsHeldAndGivenBack) {
  Calls calls;
  {
    HotkeyPlatform platform{std::make_unique<RecordedGrabs>(calls), &RecordFeedback};
    ASSERT_TRUE(platform.Register(kWindow, 1, kModShift, kF1));
    calls.refuseGrabs = true;
    EXPECT_FALSE(platform.Register(kWindow, 2, kModControl, kF2));
    calls.refuseGrabs = false;
    ASSERT_TRUE(platform.Register(kWindow, 3, kModControl, kF2));

    EXPECT_EQ(platform.HeldId(kWindow, kModShift, kF1), 1);
    EXPECT_EQ(platform.HeldId(kWindow, kModControl, kF2), 3) << "the refused id 2 holds nothing";
    EXPECT_EQ(platform.HeldId(kOtherWindow, kModShift, kF1), 0);
    EXPECT_FALSE(platform.Unregister(kWindow, 2)) << "never held: the desktop is not asked";
    EXPECT_FALSE(platform.Unregister(kOtherWindow, 1)) << "held for another window";
    EXPECT_TRUE(platform.Unregister(kWindow, 1));
    EXPECT_EQ(platform.HeldId(kWindow, kModShift, kF1), 0);
  }
  EXPECT_EQ(calls.log, (std::vector<std::string>{"hook", "grab 1", "grab 2", "grab 3", "ungrab 1", "unhook", "ungrab 3"}))
      << "what is still held goes back at the end, after the presses are unhooked";
}

TEST(HotkeyPlatform, AFailedUngrabIsReportedAndTheRegistrationIsGoneAllTheSame) {
  Calls calls;
  HotkeyPlatform platform{std::make_unique<RecordedGrabs>(calls), &RecordFeedback};
  ASSERT_TRUE(platform.Register(kWindow, 1, kModShift, kF1));
  calls.failUngrabs = true;
  EXPECT_FALSE(platform.Unregister(kWindow, 1));
  EXPECT_EQ(platform.HeldId(kWindow, kModShift, kF1), 0);
  EXPECT_FALSE(platform.Unregister(kWindow, 1));
}

TEST(HotkeyPlatform, APressReachesTheFilterOnlyForItsWindowWhileItIsInstalled) {
  struct Case {
    const char* what;
    bool install, remove;
    std::uintptr_t pressedWindow;
    bool delivered;
  } cases[] = {
      {"the filter's window", true, false, kWindow, true},
      {"another window", true, false, kOtherWindow, false},
      {"no filter yet", false, false, kWindow, false},
      {"the filter removed", true, true, kWindow, false},
  };
  for (const Case& c : cases) {
    Calls calls;
    Presses filter;
    HotkeyPlatform platform{std::make_unique<RecordedGrabs>(calls), &RecordFeedback};
    if (c.install) platform.InstallFilter(kWindow, filter);
    if (c.remove) platform.RemoveFilter();
    ASSERT_NE(calls.presses, nullptr);
    calls.presses->OnHotkeyPress(c.pressedWindow, 33001);
    EXPECT_EQ(filter.ids, c.delivered ? std::vector<int>{33001} : std::vector<int>{}) << c.what;
  }
}

}  // namespace
}  // namespace vidmora::test
