// Start at login on Windows: the user's Run key names this very program, in quotes; the entry
// goes when the setting goes, and a value the user set by hand is left alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "os/desktop/login_start.h"

namespace vidmora::test {
namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring RunValue() {
  std::wstring value(2048, L'\0');
  DWORD bytes = DWORD(value.size() * sizeof(wchar_t));
  if (::RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Vidmora", RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS)
    return {};
  value.resize(bytes / sizeof(wchar_t) - 1);
  return value;
}

std::wstring ThisExe() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  return path;
}

TEST(StartAtLogin, TheRunKeyNamesThisProgramUntilTheSettingGoes) {
  std::string error;
  ASSERT_TRUE(SetStartAtLogin(true, error)) << error;
  EXPECT_EQ(RunValue(), L"\"" + ThisExe() + L"\"");
  ASSERT_TRUE(SetStartAtLogin(true, error)) << error;  // already so: nothing changes
  EXPECT_EQ(RunValue(), L"\"" + ThisExe() + L"\"");
  ASSERT_TRUE(SetStartAtLogin(false, error)) << error;
  EXPECT_EQ(RunValue(), L"");
  ASSERT_TRUE(SetStartAtLogin(false, error)) << error;  // nothing to take away

  const std::wstring mine = L"C:\\Tools\\vidmora.exe --my-own";
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Vidmora", REG_SZ, mine.c_str(),
                              DWORD((mine.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  ASSERT_TRUE(SetStartAtLogin(false, error)) << error;
  EXPECT_EQ(RunValue(), mine);
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Vidmora");
}

}  // namespace
}  // namespace vidmora::test
