#pragma once
// The disk forecast as the program logs it: what the recordings have written is sampled once a
// minute, and at a segment start the log says how fast they fill the disk and when it is full
// (storage/disk_forecast.h decides when and in which words).
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <map>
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
  // The cameras whose recordings wrote lately: at a rotation a slot may be between its old file
  // and its new one, so a look at the files running at that moment can miss it.
  int camerasRecording();

  CaptureEngine& engine_;
  const RecordingsFolder folder_;
  const RetentionSettings loop_;
  const std::string shown_;  // the base as the log shows it
  DiskForecast forecast_;
  QElapsedTimer clock_;
  QTimer everyMinute_;
  bool spaceFailedSaid_ = false;
  std::map<int, qint64> slotSeen_;  // slot number: when a recording of it last ran (clock_)
};

}  // namespace vidmora
