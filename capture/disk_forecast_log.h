#pragma once
// The disk forecast as the program logs it: what the recordings have written is sampled once a
// minute, and at a segment start the log says how fast they fill the disk and when it is full
// (storage/disk_forecast.h decides when and in which words).
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <string>

#include "os/files/recordings_folder.h"
#include "storage/disk_forecast.h"

namespace vidmora {

class CaptureEngine;

class DiskForecastLog {
 public:
  // `loop`: loop recording's settings, which decide whether the disk can fill at all.
  DiskForecastLog(CaptureEngine& engine, std::filesystem::path recordingsBase, RetentionSettings loop);
  ~DiskForecastLog();
  DiskForecastLog(const DiskForecastLog&) = delete;
  DiskForecastLog& operator=(const DiskForecastLog&) = delete;

 private:
  void sample();
  void segmentStarted();

  CaptureEngine& engine_;
  const RecordingsFolder folder_;
  const RetentionSettings loop_;
  const std::string shown_;  // the base as the log shows it
  DiskForecast forecast_;
  QElapsedTimer clock_;
  QTimer everyMinute_;
  bool spaceFailedSaid_ = false;
};

}  // namespace vidmora
