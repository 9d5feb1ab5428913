// Paths go into the log as UTF-8 with the bytes that are not UTF-8 escaped, so that the name of a
// file from another encoding can still be told apart and found.
#include "storage/logged_path.h"

#include <gtest/gtest.h>

namespace vidmora {
namespace {

TEST(LoggedPath, EscapesOnlyTheBytesThatAreNotUtf8) {
  const struct {
    std::string bytes;
    std::string logged;
  } cases[] = {
      {"/home/u/Vidmora/2012年12月17日/(1)x.avi", "/home/u/Vidmora/2012年12月17日/(1)x.avi"},
      {"/home/u/\xff\xfe.avi", "/home/u/\\xff\\xfe.avi"},
      {"/home/u/caf\xe9/x", "/home/u/caf\\xe9/x"},             // Latin-1
      {"/home/u/\xb2\xe2\xca\xd4", "/home/u/\\xb2\\xe2\\xca\\xd4"},  // GBK
      {"\xc0\xaf", "\\xc0\\xaf"},                          // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                 // a UTF-16 surrogate
      {"\xe5\xb9", "\\xe5\\xb9"},                          // cut short at the end
      {"\xf0\x9f\x8e\xa5 cam", "\xf0\x9f\x8e\xa5 cam"},    // four bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapedUtf8(c.bytes), c.logged) << c.logged;
#ifndef _WIN32
    EXPECT_EQ(LoggedPath(std::filesystem::path(c.bytes)), c.logged) << c.logged;
#endif
  }
}

}  // namespace
}  // namespace vidmora
