#include "storage/repeating_failure.h"

namespace vidmora {

RepeatingFailure::Change RepeatingFailure::failed(const std::string& reason, Clock::time_point now) {
  Change change;
  if (failing_ && reason == reason_) {
    ++retries_;
    return change;
  }
  if (failing_) change.ended = endNow(now);
  failing_ = true;
  reason_ = reason;
  since_ = now;
  retries_ = 0;
  change.starts = true;
  return change;
}

std::optional<RepeatingFailure::Ended> RepeatingFailure::succeeded(Clock::time_point now) {
  if (!failing_) return std::nullopt;
  return endNow(now);
}

RepeatingFailure::Ended RepeatingFailure::endNow(Clock::time_point now) {
  failing_ = false;
  Ended ended{std::move(reason_), now - since_, retries_};
  reason_.clear();
  return ended;
}

RepeatingFailure::Change RepeatingFailures::failed(const std::string& key, const std::string& reason,
                                                  Clock::time_point now) {
  std::lock_guard lock(mutex_);
  return failures_[key].failed(reason, now);
}

std::optional<RepeatingFailure::Ended> RepeatingFailures::succeeded(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto found = failures_.find(key);
  if (found == failures_.end()) return std::nullopt;
  auto ended = found->second.succeeded(now);
  failures_.erase(found);  // keys are paths: the map does not grow with every name ever tried
  return ended;
}

std::string EndedText(const RepeatingFailure::Ended& ended) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(ended.lasted).count();
  return ended.reason + " lasted " + std::to_string(seconds) + " s over " + std::to_string(ended.retries) +
         (ended.retries == 1 ? " retry" : " retries");
}

}  // namespace vidmora
