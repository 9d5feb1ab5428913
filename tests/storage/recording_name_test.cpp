// Every name the program gives a file is read back to what made it, and nothing else is read as
// one: loop recording deletes by these names, so a foreign file taken for a recording is lost.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "storage/recording_name.h"

namespace vidmora {
namespace {

TEST(RecordingNameTest, EveryComposedNameReadsBackToWhatMadeIt) {
  struct Case {
    int slot;
    DateTime t;
    int piece;
    std::string_view extension;
    const char* folder;
    const char* file;
  } cases[] = {
      {1, {2012, 12, 17, 19, 38, 41}, 1, RecordingExtension, "2012年12月17日", "(1)2012年12月17日19时38分41秒.avi"},
      {2, {2012, 12, 17, 19, 38, 41}, 1, RecordingExtension, "2012年12月17日", "(2)2012年12月17日19时38分41秒.avi"},
      {3, {2012, 12, 17, 19, 38, 41}, 1, RecordingExtension, "2012年12月17日", "(3)2012年12月17日19时38分41秒.avi"},
      {4, {2012, 12, 17, 19, 38, 41}, 1, RecordingExtension, "2012年12月17日", "(4)2012年12月17日19时38分41秒.avi"},
      // Midnight and the short forms: the shortest text that keeps every non-zero field.
      {1, {2012, 12, 17, 0, 0, 0}, 1, RecordingExtension, "2012年12月17日", "(1)2012年12月17日.avi"},
      {1, {2012, 12, 17, 19, 0, 0}, 1, RecordingExtension, "2012年12月17日", "(1)2012年12月17日19时.avi"},
      {1, {2012, 12, 17, 19, 38, 0}, 1, RecordingExtension, "2012年12月17日", "(1)2012年12月17日19时38分.avi"},
      {1, {2012, 12, 17, 19, 0, 5}, 1, RecordingExtension, "2012年12月17日", "(1)2012年12月17日19时0分5秒.avi"},
      {1, {2012, 12, 17, 0, 5, 0}, 1, RecordingExtension, "2012年12月17日", "(1)2012年12月17日0时5分.avi"},
      {1, {2012, 12, 17, 0, 0, 1}, 1, RecordingExtension, "2012年12月17日", "(1)2012年12月17日0时0分1秒.avi"},
      {1, {2012, 12, 17, 23, 59, 59}, 1, RecordingExtension, "2012年12月17日", "(1)2012年12月17日23时59分59秒.avi"},
      // One- and two-digit months and days, a leap day.
      {2, {2013, 1, 5, 8, 5, 9}, 1, RecordingExtension, "2013年1月5日", "(2)2013年1月5日8时5分9秒.avi"},
      {2, {2013, 10, 1, 8, 0, 0}, 1, RecordingExtension, "2013年10月1日", "(2)2013年10月1日8时.avi"},
      {2, {2013, 11, 30, 8, 0, 0}, 1, RecordingExtension, "2013年11月30日", "(2)2013年11月30日8时.avi"},
      {2, {2013, 12, 31, 8, 0, 0}, 1, RecordingExtension, "2013年12月31日", "(2)2013年12月31日8时.avi"},
      {2, {2016, 2, 29, 0, 0, 0}, 1, RecordingExtension, "2016年2月29日", "(2)2016年2月29日.avi"},
      // Further files of one name.
      {3, {2012, 12, 17, 19, 38, 41}, 2, RecordingExtension, "2012年12月17日", "(3)2012年12月17日19时38分41秒_2.avi"},
      {3, {2012, 12, 17, 19, 38, 41}, 3, RecordingExtension, "2012年12月17日", "(3)2012年12月17日19时38分41秒_3.avi"},
      {3, {2012, 12, 17, 0, 0, 0}, 12, RecordingExtension, "2012年12月17日", "(3)2012年12月17日_12.avi"},
      // Snapshots.
      {4, {2012, 12, 17, 19, 38, 41}, 1, SnapshotExtension, "2012年12月17日", "(4)2012年12月17日19时38分41秒.bmp"},
      {4, {2012, 12, 17, 0, 0, 0}, 2, SnapshotExtension, "2012年12月17日", "(4)2012年12月17日_2.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string first = SlotFileName(c.slot, c.extension, c.t);
    const std::string file = c.piece == 1 ? first : NumberedName(first, c.piece);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(DateText(c.t), c.folder);
    EXPECT_EQ(DayFolderPath("d:\\Vidmora\\", c.t), std::string("d:\\Vidmora\\") + c.folder + "\\");
    EXPECT_EQ(DayOfFolder(c.folder), DateOnly(c.t));

    EXPECT_EQ(RecordingOfJournalName(JournalName(file)), file) << "its in-progress mark names it";
    EXPECT_EQ(ParseSlotFileName(JournalName(file), c.extension), std::nullopt) << "a mark is no recording";
    const RecordingName made{c.t, c.slot, c.piece};
    EXPECT_EQ(ParseSlotFileName(file, c.extension), made);
    if (c.extension == RecordingExtension) {
      EXPECT_EQ(ParseRecordingName(c.folder, file), made);
    } else {
      EXPECT_EQ(ParseRecordingName(c.folder, file), std::nullopt) << "a snapshot is no recording";
    }
  }
}

// The stamp on a picture keeps every field, zeros included, where the file name drops trailing
// zero fields: a frame at midnight shows "0时0分0秒", never the bare date.
TEST(RecordingNameTest, TheStampShowsTheWholeTimeToTheSecond) {
  struct Case {
    DateTime t;
    const char* stamp;
  } cases[] = {
      {{2026, 12, 13, 14, 5, 9}, "2026年12月13日 14时5分9秒"},
      {{2026, 12, 13, 23, 59, 59}, "2026年12月13日 23时59分59秒"},
      {{2026, 12, 14, 0, 0, 0}, "2026年12月14日 0时0分0秒"},
      {{2026, 12, 14, 0, 0, 1}, "2026年12月14日 0时0分1秒"},
      {{2026, 12, 14, 19, 0, 0}, "2026年12月14日 19时0分0秒"},
      {{2026, 12, 14, 0, 30, 0}, "2026年12月14日 0时30分0秒"},
      {{2027, 1, 1, 0, 0, 0}, "2027年1月1日 0时0分0秒"},
      {{2028, 2, 29, 10, 10, 10}, "2028年2月29日 10时10分10秒"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StampText(c.t), c.stamp);
    // The same date notation as the day folder and the file names.
    EXPECT_TRUE(StampText(c.t).starts_with(DateText(c.t) + " ")) << c.stamp;
  }
}

// When clocks go back the hour repeats: the same reading twice makes one name twice, and the second
// file must neither overwrite the first nor be read as another time.
TEST(RecordingNameTest, TheRepeatedHourGivesTheSecondFileItsOwnNumberedName) {
  const DateTime twice{2012, 10, 28, 2, 30, 0};
  std::set<std::string> folder;
  std::optional<RecordingName> parsed[2];
  for (int round = 0; round < 2; ++round) {
    std::string name = SlotFileName(1, RecordingExtension, twice);
    for (int n = 2; folder.count(name); ++n) name = NumberedName(SlotFileName(1, RecordingExtension, twice), n);
    folder.insert(name);
    parsed[round] = ParseRecordingName(DateText(twice), name);
  }
  EXPECT_EQ(folder, (std::set<std::string>{"(1)2012年10月28日2时30分.avi", "(1)2012年10月28日2时30分_2.avi"}));
  ASSERT_TRUE(parsed[0] && parsed[1]);
  EXPECT_EQ(parsed[0]->started, twice);
  EXPECT_EQ(parsed[1]->started, twice);
  EXPECT_EQ(parsed[0]->piece, 1);
  EXPECT_EQ(parsed[1]->piece, 2);
}

TEST(RecordingNameTest, NamesTheProgramDoesNotMakeAreNotRead) {
  struct Case {
    const char* folder;
    const char* file;
  } cases[] = {
      {"2012年12月17日", "holiday.avi"},
      {"2012年12月17日", "notes.txt"},
      {"2012年12月17日", "(0)2012年12月17日19时.avi"},
      {"2012年12月17日", "(5)2012年12月17日19时.avi"},
      {"2012年12月17日", "(12)2012年12月17日19时.avi"},
      {"2012年12月17日", "(1)(1)2012年12月17日19时.avi"},
      {"2012年12月17日", "1)2012年12月17日19时.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒.bmp"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒.AVI"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒.avi.part"},
      {"2012年12月17日", ".(1)2012年12月17日19时38分41秒.avi.recording"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒 copy.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时38分41秒"},
      // Longer forms than the program writes, leading zeros, fields out of range.
      {"2012年12月17日", "(1)2012年12月17日0时.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时0分.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时38分0秒.avi"},
      {"2012年12月17日", "(1)2012年12月17日07时.avi"},
      {"2012年12月17日", "(1)2012年12月017日.avi"},
      {"2012年12月17日", "(1)2012年12月17日24时.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时60分.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时38分60秒.avi"},
      {"2012年12月17日", "(1)2012年12月17日19分.avi"},
      {"2012年12月17日", "(1)2012年12月17.avi"},
      // Numbers the _n rule never gives.
      {"2012年12月17日", "(1)2012年12月17日19时_1.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时_02.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时_.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时_x.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时_2_3.avi"},
      {"2012年12月17日", "(1)2012年12月17日19时_1234567.avi"},
      // Folders that are not the file's day, or no day of the program's.
      {"2012年12月18日", "(1)2012年12月17日19时.avi"},
      {"backup", "(1)2012年12月17日19时.avi"},
      {"2012年12月17日0时", "(1)2012年12月17日.avi"},
      {"2012年2月30日", "(1)2012年2月30日.avi"},
      {"2013年2月29日", "(1)2013年2月29日.avi"},
      {"2012年13月1日", "(1)2012年13月1日.avi"},
      {"2012年012月1日", "(1)2012年12月1日.avi"},
      {"", "(1)2012年12月17日.avi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " / " + c.file);
    EXPECT_EQ(ParseRecordingName(c.folder, c.file), std::nullopt);
  }
}

TEST(RecordingNameTest, TheNumberGoesBeforeTheExtensionOfTheLastNameOnly) {
  const struct {
    const char* path;
    int n;
    const char* numbered;
  } cases[] = {
      {"(1)2012年12月17日.avi", 2, "(1)2012年12月17日_2.avi"},
      {"d:\\摄像头拍照\\2012年12月17日\\(1)2012年12月17日.bmp", 3, "d:\\摄像头拍照\\2012年12月17日\\(1)2012年12月17日_3.bmp"},
      {"plain", 2, "plain_2"},
      {"d:\\a.b\\plain", 2, "d:\\a.b\\plain_2"},
      {"/home/me/a.b/plain", 2, "/home/me/a.b/plain_2"},
      {"/home/me/a.b/clip.avi", 10, "/home/me/a.b/clip_10.avi"},
      {"archive.tar.gz", 2, "archive.tar_2.gz"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedName(c.path, c.n), c.numbered) << c.path;
  EXPECT_EQ(SlotTag(3), "(3)");
}

// A snapshot is written under a hidden name and renamed into place; what a crash leaves of one is
// removed at the next start, and nothing else is.
TEST(RecordingNameTest, OnlyTheHiddenNameOfAHalfSavedSnapshotIsTakenForOne) {
  const std::string picture = SlotFileName(2, SnapshotExtension, {2012, 12, 17, 8, 1, 2});
  std::string filled = SnapshotTemporaryName(picture);
  EXPECT_EQ(filled, ".(2)2012年12月17日8时1分2秒.bmp.XXXXXX");
  filled.replace(filled.size() - 6, 6, "aB3xYz");  // as mkstemp fills it in
  EXPECT_TRUE(IsSnapshotTemporary(filled));
  for (const char* other : {"(2)2012年12月17日8时1分2秒.bmp", ".directory", ".x.bmp", ".x.bmp.aB3xY", ".x.bmp.aB3xYzz",
                            "x.bmp.aB3xYz", ".bmp.aB3xYz", ".x.avi.aB3xYz", ".(1)x.avi.recording"})
    EXPECT_FALSE(IsSnapshotTemporary(other)) << other;
}

}  // namespace
}  // namespace vidmora
