#include "os/files/settings_file.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "storage/logged_path.h"

namespace vidmora {
namespace {

bool IsText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.find('\0') == std::string::npos && EscapedUtf8(bytes) == bytes;
}

}  // namespace

struct SettingsFile::Ini {
  explicit Ini(const std::filesystem::path& file) : settings(QString::fromStdString(file.string()), QSettings::IniFormat) {}
  QSettings settings;
};

SettingsFile::SettingsFile(std::filesystem::path file) : file_(std::move(file)), ini_(std::make_unique<Ini>(file_)) {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  // QSettings reads the file at the first value asked: only then does its status say whether it
  // read. Its parser takes nearly any bytes without complaint, so a file that is not text at all
  // (a NUL byte, or bytes that are not UTF-8) is refused here as well.
  ini_->settings.contains(QStringLiteral("any/key"));
  unreadable_ = ini_->settings.status() == QSettings::FormatError   ? "it does not read as settings"
                : ini_->settings.status() == QSettings::AccessError ? "it cannot be opened"
                : !IsText(file_)                                    ? "it does not read as settings: it is not text"
                                                                    : "";
}

SettingsFile::~SettingsFile() = default;

std::optional<std::string> SettingsFile::value(const std::string& group, const std::string& key) const {
  const QString name = QString::fromStdString(group + "/" + key);
  if (!unreadable_.empty() || !ini_->settings.contains(name)) return std::nullopt;
  const QVariant v = ini_->settings.value(name);
  return (v.typeId() == QMetaType::QStringList ? v.toStringList().join(',') : v.toString()).toStdString();
}

std::optional<bool> ReadSwitch(const std::string& value) {
  std::string v = value;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (v == "on" || v == "yes" || v == "true" || v == "1") return true;
  if (v == "off" || v == "no" || v == "false" || v == "0") return false;
  return std::nullopt;
}

}  // namespace vidmora
