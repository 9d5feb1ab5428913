// What loop recording knows of each file before it decides: a file whose in-progress mark lies
// beside it is being written, or waits for the next start to repair it, and is never deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/recording_journal.h"
#include "storage/recording_retention.h"

namespace vidmora {
namespace {

TEST(StoredFilesTest, AFileIsInProgressOnlyWithItsOwnMarkInItsOwnFolder) {
  struct Case {
    const char* folder;
    const char* name;
    bool inProgress;
  } cases[] = {
      {"2012年12月17日", "(1)2012年12月17日19时.avi", true},
      {"2012年12月17日", ".(1)2012年12月17日19时.avi.recording", false},  // the mark itself
      {"2012年12月18日", "(1)2012年12月17日19时.avi", false},               // its mark is in another folder
      {"2012年12月17日", "(2)2012年12月17日19时.avi", false},
      {"2012年12月18日", ".(2)2012年12月17日19时.avi.recording", false},
      {"2012年12月17日", "(3)2012年12月17日19时.avi", true},
      {"2012年12月17日", ".(3)2012年12月17日19时.avi.recording", false},
      {"2012年12月17日", "(4)2012年12月17日19时.avi.recording", false},  // not hidden: no mark
      {"2012年12月17日", "(4)2012年12月17日19时.avi", false},
  };
  std::vector<StoredFile> files;
  for (const Case& c : cases) files.push_back({c.folder, c.name, 100, false});
  MarkInProgress(files);
  ASSERT_EQ(files.size(), std::size(cases));
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(files[i].inProgress, cases[i].inProgress) << cases[i].folder << " / " << cases[i].name;
  EXPECT_EQ(JournalName("(1)a.avi"), JournalOf("(1)a.avi").string()) << "the name and the path agree";
}

// One check decided on what a listing found: a marked recording never goes however old, a fresh
// one waits, the user's files and folders are never touched, and only past day folders may go.
TEST(StoredFilesTest, ACheckDeletesOnlyFinishedRecordingsAndOffersOnlyPastDayFolders) {
  const std::vector<std::string> folders = {"2012年12月17日", "2013年1月1日", "backup", "2012年12月10日"};
  const std::vector<StoredFile> files = {
      {"2012年12月17日", "(1)2012年12月17日19时.avi", 100, false},
      {"2012年12月17日", "(2)2012年12月17日19时.avi", 100, false},
      {"2012年12月17日", ".(2)2012年12月17日19时.avi.recording", 0, false},
      {"2012年12月17日", "holiday.avi", 100, false},
      {"backup", "(1)2012年12月10日.avi", 100, false},
      {"2013年1月1日", "(1)2013年1月1日11时59分55秒.avi", 100, false},
      {"2013年1月1日", "(3)2013年1月1日11时.avi", 100, false},
  };
  const DateTime now{2013, 1, 1, 12, 0, 0};
  const CleanupPlan byAge = PlanCleanup({{}, 1}, folders, files, 0, now);
  EXPECT_EQ(byAge.files, (std::vector<StoredFile>{files[0]}));
  EXPECT_EQ(byAge.folders, (std::vector<std::string>{"2012年12月17日", "2012年12月10日"}));

  // Room is made oldest first, as far as it is needed, and never from a fresh one.
  const CleanupPlan forRoom = PlanCleanup({1000, {}}, folders, files, 850, now);
  EXPECT_EQ(forRoom.files, (std::vector<StoredFile>{files[0], files[6]}));
  EXPECT_TRUE(PlanCleanup({}, folders, files, 0, now).files.empty()) << "nothing asked, nothing deleted";
}

}  // namespace
}  // namespace vidmora
