#include "capture/loop_recording.h"

#include <QString>

#include "storage/disk_reserve.h"
#include "storage/logged_path.h"
#include "storage/recording_retention.h"
#include "capture/engine.h"
#include "os/files/settings_file.h"
#include "os/log/log_categories.h"
#include "os/process/time_scale.h"

namespace vidmora {

RetentionSettings ReadRetentionSettings(const SettingsFile& ini) {
  RetentionSettings settings;
  const QString file = QString::fromStdString(ini.path().string());
  // A file that exists but does not read is said, not taken as a file without settings.
  if (!ini.unreadable().empty()) {
    qCWarning(lcRetention).noquote() << "cannot read" << QString::fromStdString(LoggedPath(ini.path())) << ":"
                                     << QString::fromStdString(ini.unreadable()) << "- loop recording stays off";
    return settings;
  }
  const std::optional<std::string> keepFree = ini.value("recordings", "keep_free");
  if (keepFree) {
    settings.keepFreeBytes = ParseByteSize(*keepFree);
    if (!settings.keepFreeBytes)
      qCWarning(lcRetention).noquote() << QStringLiteral("%1: keep_free=%2 is not a size such as 20GB, 500MB or 1TB: ignored")
                                              .arg(file, QString::fromStdString(*keepFree));
  }
  if (const std::optional<std::string> keepDays = ini.value("recordings", "keep_days")) {
    settings.keepDays = ParseDayCount(*keepDays);
    if (!settings.keepDays)
      qCWarning(lcRetention).noquote() << QStringLiteral("%1: keep_days=%2 is not a whole number of days from 1 to %3: ignored")
                                              .arg(file, QString::fromStdString(*keepDays))
                                              .arg(kMostKeepDays);
  }
  // Less free than a recording needs to start would let every camera stop for good on a full disk
  // while the cleaner sees nothing to do.
  constexpr unsigned long long kLeastToKeepFree = 2 * DiskReserve::kMarginBytes;
  if (settings.keepFreeBytes && *settings.keepFreeBytes < kLeastToKeepFree) {
    qCWarning(lcRetention).noquote() << QStringLiteral("%1: keep_free=%2 is less than a recording needs to start: %3 bytes kept free")
                                            .arg(file, QString::fromStdString(*keepFree))
                                            .arg(kLeastToKeepFree);
    settings.keepFreeBytes = kLeastToKeepFree;
  }
  if (settings.keepFreeBytes)
    qCInfo(lcRetention) << "loop recording: the oldest recordings make room to keep" << *settings.keepFreeBytes
                        << "bytes free";
  if (settings.keepDays)
    qCInfo(lcRetention) << "loop recording: recordings older than" << *settings.keepDays << "days are deleted";
  return settings;
}

RetentionSettings ReadRetentionSettings(const std::filesystem::path& file) {
  return ReadRetentionSettings(SettingsFile(file));
}

LoopRecording::LoopRecording(CaptureEngine& engine, const Clock& clock, std::filesystem::path recordingsBase,
                             RetentionSettings settings)
    : engine_(engine), clock_(clock), cleaner_(std::move(recordingsBase), settings) {
  if (!settings.on()) return;
  engine_.recordings().whenOneStarts(this, [this] { check(); });
  // A start refused for want of room is tried again 5 s later: by then this check has made room.
  engine_.recordings().whenRoomRunsOut(
      [this] { QMetaObject::invokeMethod(&everyMinute_, [this] { check(); }, Qt::QueuedConnection); });
  everyMinute_.setInterval(ScaledMilliseconds(60000));
  QObject::connect(&everyMinute_, &QTimer::timeout, [this] { check(); });
  everyMinute_.start();
  check();  // what piled up while the program was not running
}

LoopRecording::~LoopRecording() {
  engine_.recordings().whenOneStarts(this, nullptr);
  engine_.recordings().whenRoomRunsOut(nullptr);
}

void LoopRecording::check() { cleaner_.checkSoon(clock_.Now()); }

}  // namespace vidmora
