// The log on Windows: in %LOCALAPPDATA%\Vidmora\, the settings in %APPDATA%\Vidmora\, and the
// log file turning over by size there as it does on Linux.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "os/log/rotating_file.h"
#include "os/files/user_folders.h"

namespace vidmora::test {
namespace {

namespace fs = std::filesystem;

std::wstring Variable(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  return GetEnvironmentVariableW(name, value, MAX_PATH) > 0 ? value : L"";
}

TEST(UserFolders, TheLogLivesInLocalAppDataAndTheSettingsInAppData) {
  ASSERT_FALSE(Variable(L"LOCALAPPDATA").empty());
  EXPECT_EQ(StateFolder(), fs::path(Variable(L"LOCALAPPDATA")) / L"Vidmora");
  EXPECT_EQ(ConfigFolder(), fs::path(Variable(L"APPDATA")) / L"Vidmora");
  EXPECT_EQ(RuntimeFolder(), StateFolder());
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogRotation, KeepsTheNewestLinesInAtMostKeepFilesOfMaxBytes) {
  struct Case {
    std::size_t maxBytes;
    int keep;
  } cases[] = {{100, 5}, {1000, 3}, {64, 2}};
  for (const Case& r : cases) {
    const fs::path folder = StateFolder() / (L"轮换" + std::to_wstring(r.maxBytes));
    const fs::path file = folder / L"vidmora.log";
    {
      RotatingFile log(file, r.maxBytes, r.keep);
      const int lines = 500;
      for (int i = 0; i < lines; ++i) ASSERT_TRUE(log.append("line " + std::to_string(1000 + i))) << log.error();
      std::vector<std::string> kept;  // oldest file first
      for (int n = r.keep - 1; n >= 0; --n) {
        const fs::path part = n == 0 ? file : fs::path(file.native() + L"." + std::to_wstring(n));
        ASSERT_TRUE(fs::exists(part)) << part;
        EXPECT_LE(fs::file_size(part), r.maxBytes) << part;
        for (const std::string& l : Lines(part)) kept.push_back(l);
      }
      EXPECT_FALSE(fs::exists(file.native() + L"." + std::to_wstring(r.keep))) << "no more than keep files";
      ASSERT_FALSE(kept.empty());
      for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], "line " + std::to_string(1000 + lines - kept.size() + i)) << r.maxBytes;
      EXPECT_GE(kept.size() * 10, (r.keep - 1) * r.maxBytes) << "the files are filled before they turn over";
    }
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace vidmora::test
