#pragma once
// Loop recording as the program runs it: the settings file read at start, a check whenever a
// recording starts and once a minute, the deleting done off the GUI thread.
#include <QTimer>
#include <filesystem>
#include <memory>

#include "capture/recording_cleaner.h"
#include "system/clock.h"

namespace vidmora {

class CaptureEngine;
class SettingsFile;

// The [recordings] keep_free and keep_days of the settings file. A missing file or key leaves
// that setting off; a value that does not read is said in the log (and so on standard error) and
// also left off, so that a typing error never deletes more than asked.
RetentionSettings ReadRetentionSettings(const SettingsFile& file);
RetentionSettings ReadRetentionSettings(const std::filesystem::path& file);

class LoopRecording {
 public:
  // `clock` is read on the GUI thread only. With `settings` off it does nothing at all.
  LoopRecording(CaptureEngine& engine, const Clock& clock, std::filesystem::path recordingsBase,
                RetentionSettings settings);
  ~LoopRecording();
  LoopRecording(const LoopRecording&) = delete;
  LoopRecording& operator=(const LoopRecording&) = delete;

  const RecordingCleaner& cleaner() const { return cleaner_; }

 private:
  void check();

  CaptureEngine& engine_;
  const Clock& clock_;
  RecordingCleaner cleaner_;
  QTimer everyMinute_;
};

}  // namespace vidmora
