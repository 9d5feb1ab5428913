#include "capture/recorder/running_recordings.h"

namespace vidmora {

void RunningRecordings::add(RunningRecording* recording) {
  std::map<const void*, std::function<void()>> started;
  {
    std::lock_guard lock(mutex_);
    recordings_.insert(recording);
    started = started_;
  }
  for (const auto& [owner, listener] : started) listener();
}

void RunningRecordings::whenOneStarts(const void* owner, std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  if (listener)
    started_[owner] = std::move(listener);
  else
    started_.erase(owner);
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
