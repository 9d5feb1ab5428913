// Loop recording on real folders: what a check deletes from a recordings base that holds, beside the
// program's own finished recordings, a user's files, links out of the base, a recording being
// written, one a crash cut off and empty day folders; and the settings file that asks for it.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "capture/loop_recording.h"
#include "capture/recording_cleaner.h"
#include "storage/recording_journal.h"
#include "tests/support/file_checks.h"
#include "tests/support/log_capture.h"
#include "tests/support/unwritable_folder.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, std::size_t bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
}

// Every entry under `root`, links listed as links and never followed, relative to `root`.
std::set<std::string> Entries(const fs::path& root) {
  std::set<std::string> entries;
  for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
    entries.insert(fs::relative(it->path(), root).string() + (it->is_symlink() ? "@" : it->is_directory() ? "/" : ""));
  return entries;
}

class RecordingCleanerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    root = dir.path().toStdString();
    base = root / "Vidmora";
    Build();
  }

  // The tree every test starts from; the sizes of the recordings that may go are in `sizes`.
  void Build() {
    writing.reset();
    for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
    // Finished recordings of the program.
    for (const auto& [file, size] : sizes) Write(root / file, size);
    // The user's own files among them, and a folder that is not a day's.
    Write(base / "2012年12月17日" / "notes.txt", 10);
    Write(base / "2012年12月17日" / "holiday.avi", 10);
    Write(base / "2012年12月17日" / "(1)2012年12月17日19时38分41秒.bmp", 10);
    Write(base / "backup" / "(1)2012年12月10日.avi", 10);
    // One being written now, one a crash cut off that the next start repairs.
    Write(base / "2012年12月18日" / "(1)2012年12月18日.avi", 100);
    writing = std::make_unique<RecordingJournal>(base / "2012年12月18日" / "(1)2012年12月18日.avi");
    Write(base / "2012年12月18日" / "(3)2012年12月18日5时.avi", 100);
    RecordingJournal(base / "2012年12月18日" / "(3)2012年12月18日5时.avi");  // never finished: its mark stays
    // Links out of the base, named as the program names its own: a day folder and a recording.
    Write(root / "elsewhere" / "2012年12月16日" / "(1)2012年12月16日.avi", 10);
    Write(root / "elsewhere" / "precious.avi", 10);
    fs::create_directory_symlink(root / "elsewhere" / "2012年12月16日", base / "2012年12月16日");
    fs::create_symlink(root / "elsewhere" / "precious.avi", base / "2012年12月17日" / "(4)2012年12月17日1时.avi");
    // Empty day folders: a past one, and today's, where a segment may be about to start.
    fs::create_directories(base / "2012年12月10日");
    fs::create_directories(base / "2013年1月1日");
  }

  QTemporaryDir dir;
  fs::path root, base;
  std::unique_ptr<RecordingJournal> writing;
  const std::map<std::string, int> sizes = {
      {"Vidmora/2012年12月17日/(1)2012年12月17日19时38分41秒.avi", 1000},
      {"Vidmora/2012年12月17日/(1)2012年12月17日19时38分41秒_2.avi", 500},
      {"Vidmora/2012年12月17日/(2)2012年12月17日19时38分41秒.avi", 2000},
      {"Vidmora/2012年12月19日/(2)2012年12月19日8时.avi", 3000}};
};

TEST_F(RecordingCleanerTest, DeletesOnlyTheProgramsFinishedRecordingsInsideTheBase) {
  const std::set<std::string> before = Entries(root);
  struct Case {
    const char* what;
    RetentionSettings settings;
    DateTime now;
    std::set<std::string> gone;
  } cases[] = {
      {"nothing set: not even an empty folder", {}, {2013, 1, 1, 12, 0, 0}, {}},
      {"keep_free beyond the whole disk, which would take every recording: ignored",
       {1ull << 60, {}},
       {2013, 1, 1, 12, 0, 0},
       {}},
      {"older than 3 days",
       {{}, 3},
       {2012, 12, 20, 22, 0, 0},
       {"Vidmora/2012年12月17日/(1)2012年12月17日19时38分41秒.avi",
        "Vidmora/2012年12月17日/(1)2012年12月17日19时38分41秒_2.avi",
        "Vidmora/2012年12月17日/(2)2012年12月17日19时38分41秒.avi", "Vidmora/2012年12月10日/"}},
      {"older than 1 day, everything that may go",
       {{}, 1},
       {2013, 1, 1, 12, 0, 0},
       {"Vidmora/2012年12月17日/(1)2012年12月17日19时38分41秒.avi",
        "Vidmora/2012年12月17日/(1)2012年12月17日19时38分41秒_2.avi",
        "Vidmora/2012年12月17日/(2)2012年12月17日19时38分41秒.avi", "Vidmora/2012年12月19日/(2)2012年12月19日8时.avi",
        "Vidmora/2012年12月19日/", "Vidmora/2012年12月10日/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    LogCapture log;
    const CleanOutcome outcome = CleanRecordings(RecordingsFolder(base), c.settings, c.now);
    std::set<std::string> gone;
    const std::set<std::string> after = Entries(root);
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(gone, gone.end()));
    EXPECT_EQ(gone, c.gone);
    EXPECT_EQ(after.size() + gone.size(), before.size()) << "nothing new appears";

    // Each deletion is logged with its path and its size.
    const std::vector<std::string> said = log.texts("vidmora.retention", QtInfoMsg);
    int files = 0;
    for (const std::string& entry : c.gone) {
      if (entry.back() == '/') continue;
      ++files;
      const std::string line = "deleted " + (root / entry).string() + " (" + std::to_string(sizes.at(entry)) + " bytes)";
      EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << line;
    }
    EXPECT_EQ(outcome.deleted, files);
  }
}

// People point ~/Vidmora at a bigger disk: the base itself is followed, links below it still not.
TEST_F(RecordingCleanerTest, ABaseThatIsALinkToAnotherDiskIsCleanedThere) {
  fs::rename(base, root / "bigger disk");
  fs::create_directory_symlink(root / "bigger disk", base);
  CleanRecordings(RecordingsFolder(base), {{}, 1}, {2013, 1, 1, 12, 0, 0});
  EXPECT_FALSE(fs::exists(root / "bigger disk" / "2012年12月19日"));
  EXPECT_FALSE(fs::exists(root / "bigger disk" / "2012年12月17日" / "(1)2012年12月17日19时38分41秒.avi"));
  EXPECT_TRUE(fs::exists(root / "bigger disk" / "2012年12月17日" / "notes.txt"));
  EXPECT_TRUE(fs::exists(root / "elsewhere" / "2012年12月16日" / "(1)2012年12月16日.avi"));
  EXPECT_TRUE(fs::is_symlink(base));
}

TEST_F(RecordingCleanerTest, ARecordingThatStartsWhileTheCleanerRunsIsLeftAlone) {
  // The cleaner's own thread, asked by a start as the program asks it; everything may go by age.
  RecordingCleaner cleaner(base, {{}, 1});
  const fs::path fresh = base / "2013年1月1日" / "(1)2013年1月1日11时59分58秒.avi";
  Write(fresh, 100);
  RecordingJournal mark(fresh);
  cleaner.checkSoon({2013, 1, 1, 12, 0, 0});
  ASSERT_TRUE(WaitFor([&] { return cleaner.checksDone() >= 1; }));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_FALSE(fs::exists(base / "2012年12月19日")) << "the old ones went";
  EXPECT_TRUE(fs::exists(base / "2012年12月18日" / "(1)2012年12月18日.avi"));
}

// A recording that cannot be deleted is met again at every check: said once, and once more when
// it goes after all.
TEST_F(RecordingCleanerTest, ARecordingThatCannotBeDeletedIsSaidOnceWhileItLasts) {
  const fs::path day = base / "2012年12月19日";
  LogCapture log;
  {
    UnwritableFolder locked(day);
    for (int check = 0; check < 5; ++check)
      EXPECT_EQ(CleanRecordings(RecordingsFolder(base), {{}, 1}, {2013, 1, 1, 12, 0, 0}).deleted, check == 0 ? 3 : 0);
  }
  EXPECT_EQ(log.texts("vidmora.retention", QtWarningMsg).size(), 1u);
  EXPECT_TRUE(fs::exists(day / "(2)2012年12月19日8时.avi"));
  EXPECT_EQ(CleanRecordings(RecordingsFolder(base), {{}, 1}, {2013, 1, 1, 12, 0, 0}).deleted, 1);
  const std::vector<std::string> infos = log.texts("vidmora.retention", QtInfoMsg);
  EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [](const std::string& t) {
    return t.find("(2)2012年12月19日8时.avi is deleted after:") != std::string::npos && t.find("over 4 retries") != std::string::npos;
  })) << ::testing::PrintToString(infos);
}

TEST(RetentionSettingsFileTest, ReadsBothSettingsAndIgnoresABadValueAfterSayingSo) {
  QTemporaryDir dir;
  const fs::path file = fs::path(dir.path().toStdString()) / "vidmora.conf";
  struct Case {
    const char* ini;
    std::optional<unsigned long long> keepFree;
    std::optional<int> keepDays;
    int warnings;
  } cases[] = {
      {nullptr, {}, {}, 0},  // no file: off
      {"", {}, {}, 0},
      {"[recordings]\nkeep_free=20GB\n", 20ull << 30, {}, 0},
      {"[recordings]\nkeep_days=30\n", {}, 30, 0},
      {"[recordings]\nkeep_free = 500 MB\nkeep_days = 7\n", 500ull << 20, 7, 0},
      {"[recordings]\nkeep_free=20\nkeep_days=7\n", {}, 7, 1},
      {"[recordings]\nkeep_free=20GB\nkeep_days=0\n", 20ull << 30, {}, 1},
      {"[recordings]\nkeep_free=1,5GB\nkeep_days=a month\n", {}, {}, 2},
      {"[other]\nkeep_free=20GB\n", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini ? c.ini : "(no file)");
    fs::remove(file);
    if (c.ini) std::ofstream(file) << c.ini;
    LogCapture log;
    const RetentionSettings s = ReadRetentionSettings(file);
    EXPECT_EQ(s.keepFreeBytes, c.keepFree);
    EXPECT_EQ(s.keepDays, c.keepDays);
    EXPECT_EQ(log.texts("vidmora.retention", QtWarningMsg).size(), size_t(c.warnings));
  }
}

// What a warning about the settings file says: the range a value must be in, and that a file
// which does not read did not read, rather than nothing at all.
TEST(RetentionSettingsFileTest, AWarningSaysWhatWouldHaveBeenRight) {
  QTemporaryDir dir;
  const fs::path file = fs::path(dir.path().toStdString()) / "vidmora.conf";
  struct Case {
    std::string bytes;
    std::string said;
  } cases[] = {
      {"[recordings]\nkeep_days=999999999999\n", "is not a whole number of days from 1 to 36500"},
      {"[recordings]\nkeep_days=36501\n", "is not a whole number of days from 1 to 36500"},
      {std::string("\x89PNG\r\n\x1a\n") + std::string(4, '\0') + "\rIHDR\xff\xfe[\x01=\x80\n=\"", "does not read as settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    LogCapture log;
    const RetentionSettings s = ReadRetentionSettings(file);
    EXPECT_FALSE(s.keepDays.has_value());
    const std::vector<std::string> warnings = log.texts("vidmora.retention", QtWarningMsg);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
  }
}

}  // namespace
}  // namespace vidmora::test
