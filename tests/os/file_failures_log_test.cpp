// The file services say in vidmora.files why a folder or file could not be made, in the system's
// words; a name that is simply not there is an answer, not a failure, and stays unsaid.
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

#include <cerrno>
#include <gtest/gtest.h>

#include "os/files/file_io.h"
#include "os/files/local_file_system.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

constexpr std::string_view kCategory = "vidmora.files";

class FileFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QFile plain(home.filePath("Vidmora"));  // a plain file where the recordings folder belongs
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  void TearDown() override { qputenv("HOME", savedHome); }
  std::vector<std::string> warnings() const { return log.texts(kCategory, QtWarningMsg); }
  std::string path(const char* relative) const { return home.filePath(relative).toStdString(); }
  static std::string reason(int error) { return qt_error_string(error).toStdString(); }

  QTemporaryDir home;
  QByteArray savedHome;
  LocalFileSystem files;
  LogCapture log;
};

TEST_F(FileFailures, MissingNamesAreAnswersNotFailures) {
  EXPECT_FALSE(files.IsDirectory("d:\\摄像头拍照"));
  EXPECT_FALSE(files.Exists("d:\\摄像头拍照\\2012年12月17日"));
  EXPECT_FALSE(files.IsDirectory("d:\\Vidmora\\2012年12月17日"));  // below a plain file
  EXPECT_TRUE(files.MakeDirectory("d:\\摄像头拍照"));
  EXPECT_EQ(warnings(), std::vector<std::string>{});
}

TEST_F(FileFailures, FoldersThatCannotBeMadeAreLoggedWithTheReason) {
  EXPECT_FALSE(files.MakeDirectory("d:\\Vidmora"));
  EXPECT_FALSE(files.MakeDirectory("d:\\Vidmora\\2012年12月17日"));
  EXPECT_EQ(warnings(), (std::vector<std::string>{
                            "mkdir " + path("Vidmora") + " failed: " + reason(EEXIST),
                            "mkdir " + path("Vidmora/2012年12月17日") + " failed: " + reason(ENOTDIR),
                        }));
}

TEST_F(FileFailures, AFileThatCannotBeCreatedIsLoggedAndErrnoStillSaysWhy) {
  errno = 0;
  EXPECT_EQ(CreateNewFile(home.filePath("Vidmora").toStdString()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(warnings(), std::vector<std::string>{"creating " + path("Vidmora") + " failed: " + reason(EEXIST)});
}

// A name that is not UTF-8 (a file from another system's encoding) is logged with those bytes
// escaped, so that it can still be told from another name and found.
TEST_F(FileFailures, ANameThatIsNotUtf8IsLoggedWithItsBytesEscaped) {
  const std::string name = "caf\xe9\xff.avi";
  errno = 0;
  EXPECT_EQ(CreateNewFile(std::filesystem::path(path("Vidmora")) / name), -1);
  EXPECT_EQ(warnings(),
            std::vector<std::string>{"creating " + path("Vidmora") + "/caf\\xe9\\xff.avi failed: " + reason(ENOTDIR)});
}

// A recording that cannot start tries again every few seconds, making its folder and a file under
// a new name each time: with a plain file in the way of ~/Vidmora the log says so once, and once
// more, with how long it lasted, when the folder and the file can be made.
TEST_F(FileFailures, APlainFileInTheWayIsSaidOnceWhileItLastsAndWhenItIsGone) {
  constexpr int kTries = 50;
  for (int i = 0; i < kTries; ++i) {
    EXPECT_FALSE(files.IsDirectory("d:\\Vidmora"));
    EXPECT_FALSE(files.MakeDirectory("d:\\Vidmora"));
    errno = 0;
    EXPECT_EQ(CreateNewFile(home.filePath("Vidmora/" + QString::number(i) + ".avi").toStdString()), -1);
    EXPECT_EQ(errno, ENOTDIR);  // callers still read why
  }
  EXPECT_EQ(warnings(), (std::vector<std::string>{
                            "mkdir " + path("Vidmora") + " failed: " + reason(EEXIST),
                            "creating " + path("Vidmora/0.avi") + " failed: " + reason(ENOTDIR),
                        }));

  ASSERT_TRUE(QFile::remove(home.filePath("Vidmora")));
  EXPECT_TRUE(files.MakeDirectory("d:\\Vidmora"));
  const int fd = CreateNewFile(home.filePath("Vidmora/again.avi").toStdString());
  EXPECT_GE(fd, 0);
  if (fd >= 0) ::close(fd);
  const std::vector<std::string> infos = log.texts(kCategory, QtInfoMsg);
  const std::string retries = " over " + std::to_string(kTries - 1) + " retries";
  ASSERT_EQ(infos.size(), 2u) << ::testing::PrintToString(infos);
  EXPECT_NE(infos[0].find(path("Vidmora")), std::string::npos) << infos[0];
  EXPECT_NE(infos[0].find(reason(EEXIST)), std::string::npos) << infos[0];
  EXPECT_NE(infos[0].find(retries), std::string::npos) << infos[0];
  EXPECT_NE(infos[1].find(reason(ENOTDIR)), std::string::npos) << infos[1];
  EXPECT_NE(infos[1].find(retries), std::string::npos) << infos[1];
  EXPECT_EQ(warnings().size(), 2u);
}

}  // namespace
}  // namespace vidmora::test
