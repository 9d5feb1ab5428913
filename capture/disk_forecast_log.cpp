#include "capture/disk_forecast_log.h"

#include <QDir>
#include <utility>

#include "capture/engine.h"
#include "os/log/log_categories.h"
#include "os/process/time_scale.h"

namespace vidmora {
namespace {

// The hours and days of the forecast pass as fast as the program's other clocks; the rate itself
// is what the recordings write in real time.
DiskForecastTimes ScaledTimes() {
  DiskForecastTimes times;
  times.shortestMeasureMs = ScaledMilliseconds(times.shortestMeasureMs);
  times.windowMs = ScaledMilliseconds(times.windowMs);
  times.lineEveryMs = ScaledMilliseconds(times.lineEveryMs);
  times.warningEveryMs = ScaledMilliseconds(times.warningEveryMs);
  return times;
}

}  // namespace

DiskForecastLog::DiskForecastLog(CaptureEngine& engine, std::filesystem::path recordingsBase, RetentionSettings loop)
    : engine_(engine),
      folder_(recordingsBase),
      loop_(loop),
      shown_(ShownFolder(recordingsBase, QDir::homePath().toStdString())),
      forecast_(ScaledTimes()) {
  clock_.start();
  // Starts happen on the GUI thread; one elsewhere is handed to it, where the forecast lives.
  engine_.recordings().whenOneStarts(this, [this] {
    QMetaObject::invokeMethod(&everyMinute_, [this] { segmentStarted(); });
  });
  everyMinute_.setInterval(ScaledMilliseconds(60000));
  QObject::connect(&everyMinute_, &QTimer::timeout, [this] { sample(); });
  everyMinute_.start();
}

DiskForecastLog::~DiskForecastLog() { engine_.recordings().whenOneStarts(this, nullptr); }

void DiskForecastLog::sample() { forecast_.measured(clock_.elapsed(), engine_.recordings().bytesWritten()); }

void DiskForecastLog::segmentStarted() {
  const unsigned long long written = engine_.recordings().bytesWritten();
  RecordingsFolder::Space space;
  std::string error;
  if (!folder_.space(space, error)) {
    if (!std::exchange(spaceFailedSaid_, true))
      qCWarning(lcRetention).noquote() << "no disk forecast:" << QString::fromStdString(error) << "(said again when it works)";
    forecast_.measured(clock_.elapsed(), written);
    return;
  }
  if (std::exchange(spaceFailedSaid_, false)) qCInfo(lcRetention) << "the free space of the recordings' disk is known again";
  int cameras = 0;
  for (const RecordingStatus& r : engine_.recordings().status()) cameras += r.takingFrames;
  const auto line = forecast_.segmentStarted(clock_.elapsed(), written, {cameras, space.freeBytes, shown_, loop_});
  if (!line) return;
  if (line->warning)
    qCWarning(lcRetention).noquote() << QString::fromStdString(line->text);
  else
    qCInfo(lcRetention).noquote() << QString::fromStdString(line->text);
}

}  // namespace vidmora
