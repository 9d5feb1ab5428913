// Without a drive D: to record on (none, or an optical drive), "d:" is the user's profile folder,
// and the log says where recordings and snapshots go instead. scripts/test-windows.sh runs this
// with the wine prefix's D: unmapped.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "os/files/local_file_system.h"
#include "os/files/native_path.h"
#include "os/win32/wide_text_windows.h"
#include "tests/windows/service_log_lines.h"

namespace vidmora::test {
namespace {

std::wstring Profile() {
  wchar_t* folder = nullptr;
  EXPECT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &folder)));
  std::wstring profile = folder ? folder : L"";
  CoTaskMemFree(folder);
  return profile;
}

TEST(NoDriveD, TheProfileFolderTakesItsPlaceAndTheLogSaysSoOnce) {
  ASSERT_EQ(GetDriveTypeW(L"D:\\"), UINT(DRIVE_NO_ROOT_DIR)) << "the test needs a wine prefix without drive D:";
  const std::wstring profile = Profile();
  ASSERT_FALSE(profile.empty());

  EXPECT_EQ(NativePath("d:\\Vidmora\\2012年12月17日\\").native(), profile + L"\\Vidmora\\2012年12月17日\\");
  EXPECT_EQ(NativePath("d:摄像头拍照").native(), profile + L"\\摄像头拍照");
  EXPECT_EQ(NativePath("d:").native(), profile + L"\\");
  EXPECT_EQ(ServiceLogLines(),
            std::vector<std::string>{"warning: there is no drive D: to record on: recordings and snapshots go to " +
                                     Utf8(profile) + " instead"});

  // The folders are made there, Chinese names and all.
  LocalFileSystem fs;
  ASSERT_TRUE(fs.MakeDirectory("d:\\摄像头拍照"));
  EXPECT_TRUE(fs.IsDirectory("d:\\摄像头拍照\\"));
  const DWORD attributes = GetFileAttributesW((profile + L"\\摄像头拍照").c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
}  // namespace vidmora::test
