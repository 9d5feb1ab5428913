// The program's paths on Windows: "d:" is drive D: (here a wine drive mapped to a temporary
// folder), names are UTF-16 on the way to the file system, nested folders with Chinese names are
// made level by level and found again; without a drive D: the user's profile folder takes its
// place and the log says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "os/files/local_file_system.h"
#include "os/files/native_path.h"
#include "os/win32/wide_text_windows.h"
#include "recording/capture_file_name.h"
#include "recording/capture_folders.h"
#include "tests/windows/service_log_lines.h"

namespace vidmora::test {
namespace {

// The names of a folder, as the file system lists them.
std::vector<std::wstring> Names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

class DriveD : public ::testing::Test {
 protected:
  void SetUp() override {
    // scripts/test-windows.sh maps D: to an empty temporary folder for each run.
    ASSERT_EQ(GetDriveTypeW(L"D:\\"), UINT(DRIVE_FIXED)) << "the test needs drive D: mapped to a temporary folder";
  }
  LocalFileSystem fs;
};

TEST_F(DriveD, ProgramPathsBecomeWidePathsOnDriveD) {
  struct Case {
    const char* program;
    const wchar_t* native;
  } cases[] = {
      {"d:\\Vidmora\\2012年12月17日\\(1)2012年12月17日19时38分41秒.avi",
       L"D:\\Vidmora\\2012年12月17日\\(1)2012年12月17日19时38分41秒.avi"},
      {"D:\\摄像头拍照\\", L"D:\\摄像头拍照\\"},
      {"d:/Vidmora/x.avi", L"D:\\Vidmora\\x.avi"},
      {"d:", L"D:\\"},
      {"c:\\windows", L"c:\\windows"},
  };
  for (const Case& c : cases) EXPECT_EQ(NativePath(c.program).native(), std::wstring(c.native)) << c.program;
}

TEST_F(DriveD, DayFoldersWithChineseNamesAreMadeLevelByLevelAndFoundAgain) {
  const DateTime now{2012, 12, 17, 19, 38, 41};
  for (std::string_view base : {RecordingsBase, PicturesBase}) EnsureDateFolder(fs, base, now);

  EXPECT_TRUE(fs.IsDirectory("d:\\Vidmora\\2012年12月17日"));
  EXPECT_TRUE(fs.IsDirectory("d:\\摄像头拍照\\2012年12月17日\\"));
  EXPECT_FALSE(fs.IsDirectory("d:\\摄像头拍照\\2012年12月18日"));
  // The names on the disk are the characters themselves, not the ANSI code page's question marks.
  EXPECT_EQ(Names(L"D:\\摄像头拍照"), std::vector<std::wstring>{L"2012年12月17日"});
  // And the folder reached the Linux side under its UTF-8 name.
  const char* unixRoot = std::getenv("VIDMORA_DRIVE_D_UNIX");
  ASSERT_NE(unixRoot, nullptr);
  std::wstring throughZ = L"Z:" + Wide(unixRoot) + L"/摄像头拍照/2012年12月17日";
  for (wchar_t& c : throughZ)
    if (c == L'/') c = L'\\';
  const DWORD attributes = GetFileAttributesW(throughZ.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << Utf8(throughZ);

  // A level that is missing in between makes the deeper one fail, and that failure is logged.
  EXPECT_FALSE(fs.MakeDirectory("d:\\没有\\更深"));
  EXPECT_TRUE(ServiceLogHas("CreateDirectoryW D:\\没有\\更深 failed"));
}

TEST_F(DriveD, ANameThatIsTakenGetsTheFirstFreeNumber) {
  const DateTime now{2012, 12, 17, 19, 38, 41};
  EnsureDateFolder(fs, PicturesBase, now);
  const std::string first = CaptureFileName(PicturesBase, 3, SnapshotExtension, now);
  for (const char* expected : {"d:\\摄像头拍照\\2012年12月17日\\(3)2012年12月17日19时38分41秒.bmp",
                               "d:\\摄像头拍照\\2012年12月17日\\(3)2012年12月17日19时38分41秒_2.bmp",
                               "d:\\摄像头拍照\\2012年12月17日\\(3)2012年12月17日19时38分41秒_3.bmp"}) {
    const std::string name = FirstFreeName(fs, first);
    EXPECT_EQ(name, expected);
    const HANDLE file = CreateFileW(NativePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
    CloseHandle(file);
  }
  // A folder bears a name too.
  ASSERT_TRUE(fs.MakeDirectory("d:\\摄像头拍照\\2012年12月17日\\(3)2012年12月17日19时38分41秒_4.bmp"));
  EXPECT_EQ(FirstFreeName(fs, first), "d:\\摄像头拍照\\2012年12月17日\\(3)2012年12月17日19时38分41秒_5.bmp");
}

}  // namespace
}  // namespace vidmora::test
