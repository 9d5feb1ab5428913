#pragma once
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vidmora {

// A failure that a retry or a poll meets again and again (a camera another program holds, a file
// where a folder should be) is said once when it starts and once when it ends, with how long it
// lasted and how many tries it took: a week of retries must not push the rest of the log out of
// its rotation. The caller logs; this only decides what to say. A change of reason ends the old
// failure and starts the new one.
class RepeatingFailure {
 public:
  using Clock = std::chrono::steady_clock;

  struct Ended {
    std::string reason;
    Clock::duration lasted{};
    int retries = 0;  // the failed tries after the first
  };
  struct Change {
    bool starts = false;          // a new failure: say `reason`
    std::optional<Ended> ended;   // a different reason ended this one: say it ended
  };

  // A try failed for `reason`.
  Change failed(const std::string& reason, Clock::time_point now = Clock::now());
  // A try worked: the failure that ran until now, if any.
  std::optional<Ended> succeeded(Clock::time_point now = Clock::now());
  bool failing() const { return failing_; }

 private:
  Ended endNow(Clock::time_point now);

  bool failing_ = false;
  std::string reason_;
  Clock::time_point since_{};
  int retries_ = 0;
};

// Failures of many things at once (one per path), each said as above; from any thread.
class RepeatingFailures {
 public:
  using Clock = RepeatingFailure::Clock;
  RepeatingFailure::Change failed(const std::string& key, const std::string& reason, Clock::time_point now = Clock::now());
  std::optional<RepeatingFailure::Ended> succeeded(const std::string& key, Clock::time_point now = Clock::now());

 private:
  std::mutex mutex_;
  std::map<std::string, RepeatingFailure> failures_;
};

// "<reason> lasted 12 s over 24 retries": the line said when a repeating failure ends.
std::string EndedText(const RepeatingFailure::Ended& ended);

}  // namespace vidmora
