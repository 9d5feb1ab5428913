// Loop recording's decisions: which names are the program's own, which files go and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording/capture_file_name.h"
#include "storage/recording_name.h"
#include "storage/recording_retention.h"

namespace vidmora::test {
namespace {

constexpr unsigned long long MB = 1ull << 20, GB = 1ull << 30;

TEST(RetentionSettingsTest, SizesNeedAUnitAndDaysAWholePositiveNumber) {
  struct Case {
    const char* text;
    std::optional<unsigned long long> bytes;
  } sizes[] = {
      {"20GB", 20 * GB}, {"500MB", 500 * MB}, {"1TB", 1024 * GB}, {"1.5TB", 1536 * GB}, {" 20 gb ", 20 * GB},
      {"0GB", 0},        {"20", {}},          {"20KB", {}},       {"GB", {}},         {"-5GB", {}},
      {"ten GB", {}},    {"1..5GB", {}},      {"", {}},           {"20GBs", {}},      {".5GB", {}},
  };
  for (const Case& c : sizes) EXPECT_EQ(ParseByteSize(c.text), c.bytes) << '"' << c.text << '"';

  struct DayCase {
    const char* text;
    std::optional<int> days;
  } days[] = {{"30", 30}, {" 7 ", 7}, {"1", 1}, {"0", {}}, {"-3", {}}, {"2.5", {}}, {"30d", {}}, {"", {}}};
  for (const DayCase& c : days) EXPECT_EQ(ParseDayCount(c.text), c.days) << '"' << c.text << '"';
}

TEST(RecordingNameTest, OnlyTheNamesTheProgramWritesAreRecognised) {
  // Every name the program composes for a recording is recognised, with its time and slot.
  const DateTime times[] = {{2012, 12, 17, 19, 38, 41}, {2012, 12, 17, 19, 38, 0}, {2012, 12, 17, 19, 0, 0},
                            {2012, 12, 17, 19, 0, 5},   {2012, 12, 17, 0, 0, 0},   {2013, 1, 5, 8, 5, 9},
                            {2024, 2, 29, 23, 59, 59}};
  for (const DateTime& t : times)
    for (int slot = 1; slot <= 4; ++slot) {
      const std::string path = CaptureFileName("", slot, RecordingExtension, t);  // "<day>\(n)<time>.avi"
      const std::size_t cut = path.find('\\');
      const auto name = ParseRecordingName(path.substr(0, cut), path.substr(cut + 1));
      ASSERT_TRUE(name) << path;
      EXPECT_EQ(name->started, t) << path;
      EXPECT_EQ(name->slot, slot);
      EXPECT_EQ(name->piece, 1);
    }

  const auto second = ParseRecordingName("2012年12月17日", "(2)2012年12月17日19时38分41秒_3.avi");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->piece, 3);

  // Anything else is someone else's file.
  const char* const foreign[][2] = {
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒.AVI"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒.bmp"},
      {"2012年12月17日", "(5)2012年12月17日19时38分41秒.avi"},
      {"2012年12月17日", "(0)2012年12月17日19时38分41秒.avi"},
      {"2012年12月17日", "2012年12月17日19时38分41秒.avi"},
      {"2012年12月17日", "(1)2012年12月18日19时38分41秒.avi"},   // not the folder's day
      {"2012年12月17日", "(1)2012年12月17日19时38分00秒.avi"},   // a form the program never writes
      {"2012年12月17日", "(1)2012年12月17日19时0分.avi"},
      {"2012年12月17日", "(1)2012年12月17日09时38分41秒.avi"},
      {"2012年12月17日", "(1)2012年12月17日24时.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒_1.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒_02.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒 copy.avi"},
      {"2012年12月17日", "holiday.avi"},
      {"2012年12月17日", ".(1)2012年12月17日19时38分41秒.avi.recording"},
      {"2012年2月30日", "(1)2012年2月30日19时.avi"},
      {"2012年12月07日", "(1)2012年12月7日19时.avi"},
      {"2012年12月17日19时", "(1)2012年12月17日19时.avi"},
      {"holidays", "(1)2012年12月17日19时.avi"},
  };
  for (const auto& f : foreign) EXPECT_FALSE(ParseRecordingName(f[0], f[1])) << f[0] << "/" << f[1];
}

// A folder tree as the walk hands it over, and the exact files deleted for each setting.
TEST(RecordingsToDeleteTest, OldestFinishedRecordingsOfTheProgramsFormatGoFirst) {
  const DateTime now{2012, 12, 20, 12, 0, 0};
  // Listed out of order on purpose: the order comes from the names, never from the listing.
  const std::vector<StoredFile> tree = {
      {"2012年12月19日", "(1)2012年12月19日8时.avi", 300},
      {"2012年12月17日", "(2)2012年12月17日19时38分41秒.avi", 100},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒.avi", 100},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒_2.avi", 50},
      {"2012年12月17日", "(1)2012年12月17日19时18分41秒.avi", 100, true},  // cut off by a crash, unrepaired
      {"2012年12月17日", "notes.avi", 999},                               // the user's own
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒.bmp", 999},
      {"2012年12月18日", "(4)2012年12月18日13时.avi", 200},
      {"backup", "(1)2012年12月10日.avi", 999},  // not a day folder
      {"2012年12月20日", "(3)2012年12月20日11时40分.avi", 400},
      {"2012年12月20日", "(2)2012年12月20日11时59分55秒.avi", 400},  // may still be getting its mark
      {"2012年12月20日", "(1)2012年12月20日11时59分.avi", 400, true},  // being written
  };
  using Files = std::vector<std::string>;
  struct Case {
    const char* what;
    RetentionSettings settings;
    unsigned long long freeBytes;
    Files deleted;  // in order
  } cases[] = {
      {"nothing set", {}, 0, {}},
      {"enough free", {1000, {}}, 1000, {}},
      {"short by 1 byte", {1000, {}}, 999, {"(1)2012年12月17日19时38分41秒.avi"}},
      {"short by 150: ties by slot, then by piece",
       {1000, {}},
       850,
       {"(1)2012年12月17日19时38分41秒.avi", "(1)2012年12月17日19时38分41秒_2.avi"}},
      {"short by 151",
       {1000, {}},
       849,
       {"(1)2012年12月17日19时38分41秒.avi", "(1)2012年12月17日19时38分41秒_2.avi",
        "(2)2012年12月17日19时38分41秒.avi"}},
      {"more than everything finished can give",
       {1ull << 50, {}},
       0,
       {"(1)2012年12月17日19时38分41秒.avi", "(1)2012年12月17日19时38分41秒_2.avi",
        "(2)2012年12月17日19时38分41秒.avi", "(4)2012年12月18日13时.avi", "(1)2012年12月19日8时.avi",
        "(3)2012年12月20日11时40分.avi"}},
      {"older than 2 days",
       {{}, 2},
       0,
       {"(1)2012年12月17日19时38分41秒.avi", "(1)2012年12月17日19时38分41秒_2.avi",
        "(2)2012年12月17日19时38分41秒.avi"}},
      {"older than 1 day: 2012-12-19 08:00 is 28 hours old",
       {{}, 1},
       0,
       {"(1)2012年12月17日19时38分41秒.avi", "(1)2012年12月17日19时38分41秒_2.avi",
        "(2)2012年12月17日19时38分41秒.avi", "(4)2012年12月18日13时.avi", "(1)2012年12月19日8时.avi"}},
      {"older than 30 days", {{}, 30}, 0, {}},
      {"both: the old ones even with room to spare",
       {1000, 2},
       5000,
       {"(1)2012年12月17日19时38分41秒.avi", "(1)2012年12月17日19时38分41秒_2.avi",
        "(2)2012年12月17日19时38分41秒.avi"}},
      {"both: room beyond the old ones",
       {1000, 2},
       700,
       {"(1)2012年12月17日19时38分41秒.avi", "(1)2012年12月17日19时38分41秒_2.avi",
        "(2)2012年12月17日19时38分41秒.avi", "(4)2012年12月18日13时.avi"}},
  };
  for (const Case& c : cases) {
    Files deleted;
    for (const StoredFile& f : RecordingsToDelete(c.settings, tree, c.freeBytes, now)) deleted.push_back(f.name);
    EXPECT_EQ(deleted, c.deleted) << c.what;
  }
}

TEST(RecordingsToDeleteTest, OnlyPastDayFoldersOfTheProgramsFormatAreRemovedWhenEmpty) {
  const DateTime now{2012, 12, 20, 0, 0, 5};
  EXPECT_TRUE(EmptyDayFolderMayGo("2012年12月19日", now));
  EXPECT_TRUE(EmptyDayFolderMayGo("2011年12月31日", now));
  EXPECT_FALSE(EmptyDayFolderMayGo("2012年12月20日", now)) << "today's: a segment may be about to start in it";
  EXPECT_FALSE(EmptyDayFolderMayGo("2012年12月21日", now));
  EXPECT_FALSE(EmptyDayFolderMayGo("2012年12月09日", now));
  EXPECT_FALSE(EmptyDayFolderMayGo("old stuff", now));
}

}  // namespace
}  // namespace vidmora::test
