// The name a segment goes on under once its camera is back: its own start time, its slot's tag,
// the day folder of that time.
#include <gtest/gtest.h>

#include "capture/resumed_file_name.h"

namespace vidmora {
namespace {

struct ResumedNameCase {
  const char* what;
  const char* segment;
  int slot;
  DateTime now;
  const char* expected;
};

TEST(ResumedFileName, IsNamedByTheTimeItGoesOn) {
  const ResumedNameCase cases[] = {
      {"same day", "d:\\V\\2012年12月17日\\(1)2012年12月17日19时38分41秒.avi", 1, {2012, 12, 17, 19, 40, 2},
       "d:\\V\\2012年12月17日\\(1)2012年12月17日19时40分2秒.avi"},
      {"the segment's tag, not the device's number", "d:\\V\\2012年12月17日\\(3)2012年12月17日19时.avi", 1,
       {2012, 12, 17, 19, 0, 30}, "d:\\V\\2012年12月17日\\(3)2012年12月17日19时0分30秒.avi"},
      {"a resumed segment's numbered name", "d:\\V\\2012年12月17日\\(2)2012年12月17日8时_2.avi", 2,
       {2012, 12, 17, 8, 5, 0}, "d:\\V\\2012年12月17日\\(2)2012年12月17日8时5分.avi"},
      {"past midnight: the new day's folder", "d:\\V\\2012年12月31日\\(4)2012年12月31日23时50分.avi", 4,
       {2013, 1, 1, 0, 0, 7}, "d:\\V\\2013年1月1日\\(4)2013年1月1日0时0分7秒.avi"},
      {"a name of the user's: its folder, the slot's tag", "d:\\mine\\a.avi", 2, {2012, 12, 17, 1, 2, 3},
       "d:\\mine\\(2)2012年12月17日1时2分3秒.avi"},
      {"no folder", "(1)a.avi", 1, {2012, 12, 17, 1, 2, 3}, "(1)2012年12月17日1时2分3秒.avi"},
  };
  for (const ResumedNameCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ResumedFileName(c.segment, c.slot, c.now), c.expected);
  }
}

}  // namespace
}  // namespace vidmora
