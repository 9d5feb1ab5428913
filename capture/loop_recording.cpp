#include "capture/loop_recording.h"

#include <QSettings>
#include <fstream>
#include <iterator>

#include "storage/disk_reserve.h"
#include "storage/logged_path.h"
#include "storage/recording_retention.h"
#include "capture/engine.h"
#include "os/log/log_categories.h"
#include "os/process/time_scale.h"

namespace vidmora {
namespace {

bool IsText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.find('\0') == std::string::npos && EscapedUtf8(bytes) == bytes;
}

}  // namespace

RetentionSettings ReadRetentionSettings(const std::filesystem::path& file) {
  RetentionSettings settings;
  QSettings ini(QString::fromStdString(file.string()), QSettings::IniFormat);
  // QSettings reads the file at the first value asked: only then does its status say whether the
  // file read. One that does not is said, not taken as a file without settings.
  // Its parser takes nearly any bytes without complaint, so a file that is not text at all (a NUL
  // byte, or bytes that are not UTF-8) is refused here as well.
  ini.contains(QStringLiteral("recordings/keep_free"));
  const char* unread = ini.status() == QSettings::FormatError   ? "it does not read as settings"
                       : ini.status() == QSettings::AccessError ? "it cannot be opened"
                       : !IsText(file)                          ? "it does not read as settings: it is not text"
                                                                : nullptr;
  if (unread) {
    qCWarning(lcRetention).noquote() << "cannot read" << QString::fromStdString(LoggedPath(file)) << ":" << unread
                                     << "- loop recording stays off";
    return settings;
  }
  ini.beginGroup(QStringLiteral("recordings"));
  // A value with a comma reads as a list; joined again it is reported as the user wrote it.
  const auto text = [&ini](const char* key) {
    const QVariant v = ini.value(QLatin1String(key));
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(',') : v.toString();
  };
  if (ini.contains(QStringLiteral("keep_free"))) {
    const QString value = text("keep_free");
    settings.keepFreeBytes = ParseByteSize(value.toStdString());
    if (!settings.keepFreeBytes)
      qCWarning(lcRetention).noquote() << QStringLiteral("%1: keep_free=%2 is not a size such as 20GB, 500MB or 1TB: ignored")
                                              .arg(QString::fromStdString(file.string()), value);
  }
  if (ini.contains(QStringLiteral("keep_days"))) {
    const QString value = text("keep_days");
    settings.keepDays = ParseDayCount(value.toStdString());
    if (!settings.keepDays)
      qCWarning(lcRetention).noquote() << QStringLiteral("%1: keep_days=%2 is not a whole number of days from 1 to %3: ignored")
                                              .arg(QString::fromStdString(file.string()), value)
                                              .arg(kMostKeepDays);
  }
  // Less free than a recording needs to start would let every camera stop for good on a full disk
  // while the cleaner sees nothing to do.
  constexpr unsigned long long kLeastToKeepFree = 2 * DiskReserve::kMarginBytes;
  if (settings.keepFreeBytes && *settings.keepFreeBytes < kLeastToKeepFree) {
    qCWarning(lcRetention).noquote() << QStringLiteral("%1: keep_free=%2 is less than a recording needs to start: %3 bytes kept free")
                                            .arg(QString::fromStdString(file.string()), text("keep_free"))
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

LoopRecording::LoopRecording(CaptureEngine& engine, const Clock& clock, std::filesystem::path recordingsBase,
                             RetentionSettings settings)
    : engine_(engine), clock_(clock), cleaner_(std::move(recordingsBase), settings) {
  if (!settings.on()) return;
  engine_.recordings().whenOneStarts([this] { check(); });
  // A start refused for want of room is tried again 5 s later: by then this check has made room.
  engine_.recordings().whenRoomRunsOut(
      [this] { QMetaObject::invokeMethod(&everyMinute_, [this] { check(); }, Qt::QueuedConnection); });
  everyMinute_.setInterval(ScaledMilliseconds(60000));
  QObject::connect(&everyMinute_, &QTimer::timeout, [this] { check(); });
  everyMinute_.start();
  check();  // what piled up while the program was not running
}

LoopRecording::~LoopRecording() {
  engine_.recordings().whenOneStarts(nullptr);
  engine_.recordings().whenRoomRunsOut(nullptr);
}

void LoopRecording::check() { cleaner_.checkSoon(clock_.Now()); }

}  // namespace vidmora
