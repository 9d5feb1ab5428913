// The session file: what is written reads back the same, what was not written whole is refused,
// and a write that fails leaves the file that was there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "storage/atomic_file.h"
#include "storage/session_state.h"

namespace vidmora {
namespace {

namespace fs = std::filesystem;

Session Sample() {
  Session s;
  s.camerasInView = 3;
  s.onTop = true;
  s.perSlot[0] = {"device:HD USB Camera@usb-0000:00:14.0-1.2", "1280x720 MJPG 30/1", "mpeg4 bitrate=1200 keyint=30 quality=85", true};
  s.perSlot[1] = {"device:名字 = with equals@usb-2", "", "mjpeg bitrate=1200 keyint=30 quality=70", false};
  s.perSlot[2] = {"test:3", "320x240 YUY2 15/1", "uncompressed bitrate=1200 keyint=30 quality=85", true};
  return s;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SessionText, ReadsBackAsItWasWritten) {
  for (const Session& s : {Session{}, Sample()}) {
    std::string why;
    const auto back = ParseSession(SessionText(s), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, s);
  }
  // A value with a line break would start another key: it is left empty, the rest stays.
  Session broken = Sample();
  broken.perSlot[0].camera = "two\nlines";
  std::string why;
  const auto back = ParseSession(SessionText(broken), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->perSlot[0].camera, "");
  EXPECT_EQ(back->perSlot[2], Sample().perSlot[2]);
}

TEST(SessionText, WhatWasNotWrittenWholeIsRefused) {
  const std::string whole = SessionText(Sample());
  const std::string withoutLastLine = whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1);
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another file", "[session]\nresume=on\n"},
      {"cut in its last line", whole.substr(0, whole.size() - 3)},
      {"a setting missing", withoutLastLine},
      {"no camera count", std::string(whole).replace(whole.find("cameras=3"), 9, "cameras=x")},
      {"five cameras", std::string(whole).replace(whole.find("cameras=3"), 9, "cameras=5")},
      {"a flag that is no flag", std::string(whole).replace(whole.find("on_top=1"), 8, "on_top=2")},
      {"an unknown key", whole + "slot5.camera=x\n"},
      {"a line that is no setting", whole + "garbage\n"},
      {"zeros a power cut left", std::string(whole.size(), '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(ParseSession(c.text, why));
    EXPECT_FALSE(why.empty());
  }
}

class SessionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vidmora-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
};

TEST_F(SessionFileTest, KeepsTheSessionWholeAndOnlyWhenItChanged) {
  const fs::path file = folder / "state" / "session.ini";
  SessionFile kept(file);
  std::string why;
  EXPECT_FALSE(kept.read(why)) << "none kept yet";
  std::string error;
  ASSERT_TRUE(kept.keep(Sample(), error)) << error;  // makes its folder
  EXPECT_EQ(Contents(file), SessionText(Sample()));
  EXPECT_FALSE(fs::exists(folder / "state" / "session.ini.new")) << "no temporary file left";

  // What is held is not written again: a file changed behind the program's back stays as it is
  // until the session itself changes.
  std::ofstream(file) << "changed";
  ASSERT_TRUE(kept.keep(Sample(), error));
  EXPECT_EQ(Contents(file), "changed");
  Session other = Sample();
  other.perSlot[0].records = false;
  ASSERT_TRUE(kept.keep(other, error));
  EXPECT_EQ(Contents(file), SessionText(other));

  SessionFile nextStart(file);
  const auto back = nextStart.read(why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(*back, other);
}

TEST_F(SessionFileTest, AWriteThatFailsLeavesTheFileThatWasThere) {
  const fs::path file = folder / "session.ini";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, "old", error)) << error;
  // A folder where the temporary file would go: it cannot be made, by anyone.
  fs::create_directories(folder / "session.ini.new");
  EXPECT_FALSE(WriteFileAtomically(file, "new", error));
  EXPECT_NE(error.find("session.ini.new"), std::string::npos) << error;
  EXPECT_EQ(Contents(file), "old");
  SessionFile kept(file);
  EXPECT_FALSE(kept.keep(Sample(), error));
  EXPECT_EQ(Contents(file), "old");
}

}  // namespace
}  // namespace vidmora
