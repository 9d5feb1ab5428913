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

std::string EndedText(const RepeatingFailure::Ended& ended) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(ended.lasted).count();
  return ended.reason + " lasted " + std::to_string(seconds) + " s over " + std::to_string(ended.retries) +
         (ended.retries == 1 ? " retry" : " retries");
}

}  // namespace vidmora
