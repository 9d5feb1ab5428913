#include "capture/time_stamp_setting.h"

#include <QString>

#include "os/log/log_categories.h"
#include "storage/logged_path.h"

namespace vidmora {

bool ReadTimeStampSetting(const SettingsFile& settings) {
  const QString file = QString::fromStdString(LoggedPath(settings.path()));
  if (!settings.unreadable().empty()) {
    qCWarning(lcCapture).noquote() << "cannot read" << file << ":" << QString::fromStdString(settings.unreadable())
                                   << "- pictures are recorded without a time stamp";
    return false;
  }
  const auto value = settings.value("recordings", "timestamp");
  if (!value) return false;
  const auto on = ReadSwitch(*value);
  if (!on)
    qCWarning(lcCapture).noquote() << QStringLiteral("%1: timestamp=%2 is neither on nor off: taken as off")
                                          .arg(file, QString::fromStdString(*value));
  else if (*on)
    qCInfo(lcCapture) << "recorded pictures and snapshots carry the date and time they were captured at";
  return on.value_or(false);
}

}  // namespace vidmora
