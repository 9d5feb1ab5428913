// The drive "d:" is the user's home: $HOME when it says one, else the password database's entry,
// so a session started without HOME never records into "/Vidmora".
#include <pwd.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "os/files/native_path.h"

namespace vidmora::test {
namespace {

// HOME as the case needs it for the test's lifetime (nullopt: unset), restored afterwards.
class HomeVariable {
 public:
  explicit HomeVariable(std::optional<std::string> value)
      : saved_(qgetenv("HOME")), wasSet_(qEnvironmentVariableIsSet("HOME")) {
    if (value)
      qputenv("HOME", QByteArray::fromStdString(*value));
    else
      qunsetenv("HOME");
  }
  ~HomeVariable() {
    if (wasSet_)
      qputenv("HOME", saved_);
    else
      qunsetenv("HOME");
  }

 private:
  QByteArray saved_;
  bool wasSet_;
};

std::string PasswordDatabaseHome() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

TEST(NativePathTest, TheDriveIsHomeOrElseTheUsersEntryInThePasswordDatabase) {
  const std::string fromDatabase = PasswordDatabaseHome();
  ASSERT_FALSE(fromDatabase.empty()) << "this machine's user has no home in the password database";
  ASSERT_NE(fromDatabase, "/tmp/elsewhere");
  struct Case {
    const char* name;
    std::optional<std::string> home;
    std::string expected;
  } cases[] = {
      {"HOME set", "/tmp/elsewhere", "/tmp/elsewhere/Vidmora/2012年12月17日/a.avi"},
      {"HOME unset", std::nullopt, fromDatabase + "/Vidmora/2012年12月17日/a.avi"},
      {"HOME empty", "", fromDatabase + "/Vidmora/2012年12月17日/a.avi"},
  };
  for (const Case& c : cases) {
    HomeVariable home(c.home);
    EXPECT_EQ(NativePath("d:\\Vidmora\\2012年12月17日\\a.avi").lexically_normal().string(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vidmora::test
