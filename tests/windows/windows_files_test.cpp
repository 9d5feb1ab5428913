// Files on Windows as recordings and snapshots use them: created only where no name is (CREATE_NEW),
// renamed only onto a free name (MoveFileExW without replace), flushed to the disk, and the free
// space of the disk a descriptor writes to.
#include <windows.h>
#include <io.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "os/files/file_io.h"
#include "os/files/local_file_system.h"
#include "os/files/native_path.h"
#include "os/win32/wide_text_windows.h"
#include "tests/windows/service_log_lines.h"

namespace vidmora::test {
namespace {

std::string Content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetDriveTypeW(L"D:\\"), UINT(DRIVE_FIXED)) << "the test needs drive D: mapped to a temporary folder";
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = NativePath("d:\\文件测试\\" + name);
    std::filesystem::create_directories(folder);
  }
  std::filesystem::path folder;
};

TEST_F(Files, ANewFileIsCreatedWrittenAndFlushedButNeverOverAFileOrFolderThatIsThere) {
  const std::filesystem::path file = folder / L"(1)2012年12月17日19时38分41秒.avi";
  const int fd = CreateNewFile(file);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(_write(fd, "RIFF", 4), 4);
  EXPECT_TRUE(FlushToDisk(fd));
  _close(fd);
  EXPECT_EQ(Content(file), "RIFF");

  errno = 0;
  EXPECT_EQ(CreateNewFile(file), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Content(file), "RIFF") << "the file that was there is left as it was";
  EXPECT_TRUE(ServiceLogHas("creating " + PathText(file) + " failed"));

  std::filesystem::create_directory(folder / L"子目录");
  EXPECT_EQ(CreateNewFile(folder / L"子目录"), -1);
  EXPECT_EQ(CreateNewFile(folder / L"不存在" / L"x.avi"), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, RenamingTakesOnlyAFreeNameAndLeavesBothFilesAloneOtherwise) {
  const std::filesystem::path temp = folder / L"快照.bmp.tmp", file = folder / L"快照.bmp";
  Write(temp, "new");
  ASSERT_TRUE(RenameWithoutReplacing(temp, file));
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(Content(file), "new");

  Write(temp, "newer");
  errno = 0;
  EXPECT_FALSE(RenameWithoutReplacing(temp, file));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Content(file), "new");
  EXPECT_EQ(Content(temp), "newer");
  EXPECT_TRUE(ServiceLogHas("renaming to " + PathText(file) + " failed"));
}

TEST_F(Files, FreeSpaceIsThatOfTheDiskTheDescriptorWritesTo) {
  const int fd = CreateNewFile(folder / L"空间.avi");
  ASSERT_GE(fd, 0);
  ULARGE_INTEGER before{}, after{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"D:\\", &before, nullptr, nullptr));
  const std::uint64_t free = FreeBytes(fd);
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"D:\\", &after, nullptr, nullptr));
  _close(fd);
  // Others write to the same disk meanwhile: the answer lies within what the disk said around it.
  const std::uint64_t slack = 64ull << 20;
  EXPECT_GE(free + slack, std::min(before.QuadPart, after.QuadPart));
  EXPECT_LE(free, std::max(before.QuadPart, after.QuadPart) + slack);
  EXPECT_GT(free, 0u);

  // A descriptor that is not open has no disk: no limit is made up, and it is said once.
  EXPECT_EQ(FreeBytes(9999), UINT64_MAX);
  EXPECT_EQ(FreeBytes(9999), UINT64_MAX);
  int said = 0;
  for (const std::string& line : ServiceLogLines()) said += line.find("free space of descriptor 9999") != std::string::npos;
  EXPECT_EQ(said, 1);
}

int LinesWith(const std::string& text) {
  int n = 0;
  for (const std::string& line : ServiceLogLines()) n += line.find(text) != std::string::npos;
  return n;
}

// A recording retries every few seconds while a file stands where its day folder should be: a
// night of retries says so once when it starts and once when the folder is there.
TEST_F(Files, AFolderOrFileThatFailsAtEveryRetryIsSaidWhenItStartsAndWhenItEnds) {
  const std::filesystem::path blocked = folder / L"2012年12月17日";
  Write(blocked, "a file where the day folder goes");
  LocalFileSystem fs;
  const std::string name = Utf8(blocked.wstring());
  for (int retry = 0; retry < 5; ++retry) {
    EXPECT_FALSE(fs.MakeDirectory(name));
    EXPECT_EQ(CreateNewFile(blocked / L"(1)2012年12月17日19时38分41秒.avi"), -1);
  }
  EXPECT_EQ(LinesWith("CreateDirectoryW " + PathText(blocked) + " failed"), 1);
  EXPECT_EQ(LinesWith("creating " + PathText(blocked)), 1);

  std::filesystem::remove(blocked);
  ASSERT_TRUE(fs.MakeDirectory(name));
  const int fd = CreateNewFile(blocked / L"(1)2012年12月17日19时38分41秒.avi");
  ASSERT_GE(fd, 0);
  _close(fd);
  EXPECT_EQ(LinesWith("the folder " + PathText(blocked) + " is there now: CreateDirectoryW failed"), 1);
  EXPECT_EQ(LinesWith("files are made in " + PathText(blocked) + " again: creating failed"), 1);
  EXPECT_EQ(LinesWith("over 4 retries"), 2) << "each end says how many retries the failure took";
}

}  // namespace
}  // namespace vidmora::test
