#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace vidmora {

// What a recording tells of itself; for tests and the benchmark.
struct RecordingStatus {
  std::filesystem::path file;
  bool takingFrames;
  long long framesWritten;
  long long framesRepeated;  // slots that repeated a picture because the camera was late
};

// A recording as the end of the program sees it: something to finish into a complete file.
class RunningRecording {
 public:
  // Ends it and waits, a bounded time, until its file is complete.
  virtual void finishNow() = 0;
  virtual RecordingStatus status() const = 0;

 protected:
  ~RunningRecording() = default;  // not destroyed through this
};

// The recordings that have started and not been destroyed yet, so that the end of the program can
// still close each into a complete file.
class RunningRecordings {
 public:
  void add(RunningRecording* recording);
  // Called on the thread that started it, after each recording that starts (a new segment among
  // them); one listener per `owner`, removed with a null one.
  void whenOneStarts(const void* owner, std::function<void()> listener);
  // Called on the thread that tried, when a recording could not start for want of room on its disk.
  void whenRoomRunsOut(std::function<void()> listener);
  void roomRanOut();
  void remove(RunningRecording* recording);

  // `bytes` reached a recording's file; from any thread.
  void wrote(unsigned long long bytes) { bytesWritten_ += bytes; }
  // What every recording has written to its file since the program started.
  unsigned long long bytesWritten() const { return bytesWritten_; }

  // Ends every recording that still runs and waits (a bounded time each) until its file is complete.
  void finishAll();

  // What each recording does now; for tests and the benchmark.
  using Status = RecordingStatus;
  std::vector<Status> status() const;

 private:
  mutable std::mutex mutex_;
  std::set<RunningRecording*> recordings_;
  std::map<const void*, std::function<void()>> started_;
  std::function<void()> roomRanOut_;
  std::atomic<unsigned long long> bytesWritten_{0};
};

}  // namespace vidmora
