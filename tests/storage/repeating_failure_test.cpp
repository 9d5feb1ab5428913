// A failure met at every retry is said when it starts and when it ends, never in between.
#include "storage/repeating_failure.h"

#include <gtest/gtest.h>

namespace vidmora {
namespace {

using namespace std::chrono_literals;
using Clock = RepeatingFailure::Clock;

TEST(RepeatingFailure, SaysTheStartOnceAndTheEndWithItsLengthAndRetries) {
  RepeatingFailure failure;
  const Clock::time_point t0{};
  EXPECT_FALSE(failure.succeeded(t0).has_value());  // nothing to end

  const auto first = failure.failed("busy", t0);
  EXPECT_TRUE(first.starts);
  EXPECT_FALSE(first.ended.has_value());
  for (int i = 1; i <= 1200; ++i) {
    const auto again = failure.failed("busy", t0 + i * 500ms);
    ASSERT_FALSE(again.starts) << i;
    ASSERT_FALSE(again.ended.has_value()) << i;
  }
  const auto ended = failure.succeeded(t0 + 601s);
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->reason, "busy");
  EXPECT_EQ(ended->retries, 1200);
  EXPECT_EQ(ended->lasted, 601s);
  EXPECT_EQ(EndedText(*ended), "busy lasted 601 s over 1200 retries");
  EXPECT_FALSE(failure.failing());
  EXPECT_FALSE(failure.succeeded(t0 + 602s).has_value());  // said once

  // The same reason after a success is a new failure.
  EXPECT_TRUE(failure.failed("busy", t0 + 700s).starts);
}

TEST(RepeatingFailure, ANewReasonEndsTheOldOneAndStartsItself) {
  RepeatingFailure failure;
  const Clock::time_point t0{};
  failure.failed("busy", t0);
  failure.failed("busy", t0 + 1s);
  const auto change = failure.failed("gone", t0 + 3s);
  EXPECT_TRUE(change.starts);
  ASSERT_TRUE(change.ended.has_value());
  EXPECT_EQ(EndedText(*change.ended), "busy lasted 3 s over 1 retry");
  const auto ended = failure.succeeded(t0 + 4s);
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(EndedText(*ended), "gone lasted 1 s over 0 retries");
}

// Each path fails and recovers on its own; a key that never failed has nothing to end.
TEST(RepeatingFailures, KeepsEachKeyApart) {
  RepeatingFailures failures;
  const Clock::time_point t0{};
  EXPECT_TRUE(failures.failed("/a", "busy", t0).starts);
  EXPECT_TRUE(failures.failed("/b", "busy", t0).starts);
  EXPECT_FALSE(failures.failed("/a", "busy", t0 + 1s).starts);
  EXPECT_FALSE(failures.succeeded("/c", t0 + 2s).has_value());
  const auto a = failures.succeeded("/a", t0 + 2s);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->retries, 1);
  EXPECT_FALSE(failures.failed("/b", "busy", t0 + 3s).starts);
  EXPECT_TRUE(failures.failed("/a", "busy", t0 + 4s).starts);
}

}  // namespace
}  // namespace vidmora
