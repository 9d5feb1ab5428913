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

}  // namespace
}  // namespace vidmora
