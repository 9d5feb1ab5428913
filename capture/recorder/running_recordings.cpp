#include "capture/recorder/running_recordings.h"

namespace vidmora {

void RunningRecordings::add(RunningRecording* recording) {
  std::function<void()> started;
  {
    std::lock_guard lock(mutex_);
    recordings_.insert(recording);
    started = started_;
  }
  if (started) started();
}

void RunningRecordings::whenOneStarts(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  started_ = std::move(listener);
}

void RunningRecordings::whenRoomRunsOut(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  roomRanOut_ = std::move(listener);
}

void RunningRecordings::roomRanOut() {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    listener = roomRanOut_;
  }
  if (listener) listener();
}

void RunningRecordings::remove(RunningRecording* recording) {
  std::lock_guard lock(mutex_);
  recordings_.erase(recording);
}

void RunningRecordings::finishAll() {
  std::set<RunningRecording*> running;
  {
    std::lock_guard lock(mutex_);
    running = recordings_;
  }
  for (RunningRecording* r : running) r->finishNow();
}

std::vector<RunningRecordings::Status> RunningRecordings::status() const {
  std::lock_guard lock(mutex_);
  std::vector<Status> out;
  for (const RunningRecording* r : recordings_) out.push_back(r->status());
  return out;
}

}  // namespace vidmora
