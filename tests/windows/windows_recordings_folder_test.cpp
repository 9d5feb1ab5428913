// Loop recording's view of the recordings base on Windows: the day folders and the files in them
// listed, deleted one by one, empty day folders removed, the disk's space; a symbolic link below
// the base is never listed, entered or deleted, so no deletion reaches past it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "os/files/native_path.h"
#include "os/files/recordings_folder.h"
#include "os/win32/wide_text_windows.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, std::size_t bytes) { std::ofstream(file, std::ios::binary) << std::string(bytes, 'x'); }

class RecordingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetDriveTypeW(L"D:\\"), UINT(DRIVE_FIXED)) << "the test needs drive D: mapped to a temporary folder";
    root = NativePath("d:\\循环录像\\" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    base = root / L"Vidmora";
    fs::create_directories(base / L"2012年12月17日" / L"子目录");
    fs::create_directories(base / L"2012年12月18日");
    Write(base / L"2012年12月17日" / L"(1)2012年12月17日19时38分41秒.avi", 5);
    Write(base / L"2012年12月17日" / L"(2)2012年12月17日19时38分41秒.avi", 7);
    Write(base / L"说明.txt", 3);  // a file directly in the base is no day folder's
  }
  fs::path root, base;
};

TEST_F(RecordingsFolderTest, ListsTheFoldersUnderTheBaseAndThePlainFilesInThem) {
  RecordingsFolder folder(base);
  RecordingsFolder::Listing listing;
  std::string error;
  ASSERT_TRUE(folder.list(listing, error)) << error;
  std::sort(listing.folders.begin(), listing.folders.end());
  EXPECT_EQ(listing.folders, (std::vector<std::string>{"2012年12月17日", "2012年12月18日"}));
  std::vector<std::pair<std::string, unsigned long long>> files;
  for (const auto& f : listing.files) files.push_back({f.folder + "/" + f.name, f.size});
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::pair<std::string, unsigned long long>>{
                       {"2012年12月17日/(1)2012年12月17日19时38分41秒.avi", 5},
                       {"2012年12月17日/(2)2012年12月17日19时38分41秒.avi", 7}}));

  RecordingsFolder missing(root / L"没有");
  RecordingsFolder::Listing none;
  EXPECT_TRUE(missing.list(none, error));
  EXPECT_TRUE(none.folders.empty() && none.files.empty());
}

TEST_F(RecordingsFolderTest, DeletesFilesAndOnlyEmptyFolders) {
  RecordingsFolder folder(base);
  std::string error;
  unsigned long long size = 0;
  ASSERT_TRUE(folder.removeFile("2012年12月17日", "(2)2012年12月17日19时38分41秒.avi", size, error)) << error;
  EXPECT_EQ(size, 7u);
  EXPECT_FALSE(fs::exists(base / L"2012年12月17日" / L"(2)2012年12月17日19时38分41秒.avi"));
  EXPECT_FALSE(folder.removeFile("2012年12月17日", "(2)2012年12月17日19时38分41秒.avi", size, error));
  EXPECT_FALSE(folder.removeFile("2012年12月17日", "子目录", size, error)) << "a folder is no file";
  EXPECT_TRUE(fs::is_directory(base / L"2012年12月17日" / L"子目录"));
  EXPECT_FALSE(folder.removeFile("..", "说明.txt", size, error));
  EXPECT_FALSE(folder.removeFile("2012年12月17日", "..\\..\\说明.txt", size, error));
  EXPECT_TRUE(fs::exists(base / L"说明.txt"));

  using R = RecordingsFolder::FolderRemoval;
  EXPECT_EQ(folder.removeFolderIfEmpty("2012年12月17日", error), R::NotEmpty);
  EXPECT_EQ(folder.removeFolderIfEmpty("2012年12月18日", error), R::Removed);
  EXPECT_FALSE(fs::exists(base / L"2012年12月18日"));
  EXPECT_EQ(folder.removeFolderIfEmpty("说明.txt", error), R::Failed);
  EXPECT_EQ(folder.removeFolderIfEmpty("..", error), R::Failed);
  EXPECT_TRUE(fs::exists(base / L"说明.txt"));
}

TEST_F(RecordingsFolderTest, SpaceIsThatOfTheBasesDisk) {
  RecordingsFolder folder(base);
  RecordingsFolder::Space space;
  std::string error;
  ASSERT_TRUE(folder.space(space, error)) << error;
  ULARGE_INTEGER freeToCaller{}, total{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"D:\\", &freeToCaller, &total, nullptr));
  EXPECT_EQ(space.totalBytes, total.QuadPart);
  EXPECT_GT(space.freeBytes, 0u);
  EXPECT_LE(space.freeBytes, space.totalBytes);
}

TEST_F(RecordingsFolderTest, ALinkBelowTheBaseIsNeverListedEnteredOrDeleted) {
  // A folder outside the base with a file loop recording must never touch, reached by a link.
  const fs::path outside = root / L"用户的文件";
  fs::create_directories(outside);
  Write(outside / L"(1)2012年12月17日19时38分41秒.avi", 9);
  const fs::path link = base / L"2012年12月19日";
  ASSERT_TRUE(CreateSymbolicLinkW(link.c_str(), outside.c_str(),
                                  SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
      << Win32ErrorText(GetLastError());
  const DWORD attributes = GetFileAttributesW(link.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "CreateSymbolicLinkW answered yes but made no link (wine's is a stub): runs on Windows only";
  ASSERT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT);

  RecordingsFolder folder(base);
  RecordingsFolder::Listing listing;
  std::string error;
  ASSERT_TRUE(folder.list(listing, error)) << error;
  for (const auto& f : listing.folders) EXPECT_NE(f, "2012年12月19日");
  for (const auto& f : listing.files) EXPECT_NE(f.folder, "2012年12月19日");

  unsigned long long size = 0;
  EXPECT_FALSE(folder.removeFile("2012年12月19日", "(1)2012年12月17日19时38分41秒.avi", size, error));
  EXPECT_EQ(folder.removeFolderIfEmpty("2012年12月19日", error), RecordingsFolder::FolderRemoval::Failed);
  EXPECT_TRUE(fs::exists(outside / L"(1)2012年12月17日19时38分41秒.avi"));
  EXPECT_TRUE(GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace vidmora::test
