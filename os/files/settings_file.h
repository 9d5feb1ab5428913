#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vidmora {

// The user's settings file (~/.config/vidmora/vidmora.conf), INI as people write it by hand:
// [group] lines and key=value lines. Read once; a missing file holds no settings.
class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path file);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  const std::filesystem::path& path() const { return file_; }
  // Why the file holds no settings though it exists (it does not open, or is not settings at
  // all); empty when it reads or is missing. The caller says it in its own words.
  const std::string& unreadable() const { return unreadable_; }
  // The value as written, a list joined again with commas; nullopt when absent or unreadable.
  std::optional<std::string> value(const std::string& group, const std::string& key) const;

 private:
  struct Ini;
  std::filesystem::path file_;
  std::string unreadable_;
  std::unique_ptr<Ini> ini_;
};

// An on/off setting: on, yes, true, 1 / off, no, false, 0 (any case). nullopt for anything else.
std::optional<bool> ReadSwitch(const std::string& value);

}  // namespace vidmora
