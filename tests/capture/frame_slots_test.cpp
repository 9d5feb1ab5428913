// The picture and sound timing of a recording, without a pipeline: which slot gets which frame,
// what a late camera repeats, where the time limit and the end cut, which sound is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/recorder/frame_slots.h"

namespace vidmora::test {
namespace {

constexpr long long kMs = 1000000;

// What happens to the clock, in milliseconds since the start: "p" a camera frame, "h" the newest
// picture held at the start, "f" the end of the recording.
struct Step {
  char what;
  long long ms;
};

struct SlotCase {
  const char* name;
  long long limitMs;  // -1: none
  std::vector<Step> steps;
  // Every slot written, in order, by its time in ms; "r" marks a repeated picture.
  std::string slots;
  bool limitReached;
};

std::string Written(const SlotCase& c) {
  FrameSlotClock clock(66 * kMs, c.limitMs < 0 ? -1 : c.limitMs * kMs);
  std::string out;
  for (const Step& s : c.steps) {
    std::vector<FrameSlotClock::Slot> slots;
    if (s.what == 'h') clock.hold();
    if (s.what == 'p') slots = clock.picture(s.ms * kMs);
    if (s.what == 'f') slots = clock.finish(s.ms * kMs);
    for (const auto& slot : slots) {
      EXPECT_EQ(slot.durationNs, 66 * kMs) << c.name;
      out += (out.empty() ? "" : " ") + std::to_string(slot.ptsNs / kMs) + (slot.repeat ? "r" : "");
    }
  }
  EXPECT_EQ(clock.limitReached(), c.limitReached) << c.name;
  return out;
}

TEST(FrameSlotClock, StampsEachSlotWithTheFirstFrameAtOrAfterIt) {
  const SlotCase cases[] = {
      {"a camera on time fills one slot per period", -1, {{'p', 0}, {'p', 33}, {'p', 66}, {'p', 99}, {'p', 133}},
       "0 66 132", false},
      {"a late frame fills the slots it skipped, repeating itself", -1, {{'p', 10}, {'p', 200}}, "0 66 132r 198r",
       false},
      {"a frame from before the start is neither stamped nor held", -1, {{'p', -5}, {'f', 100}}, "", false},
      {"no picture at all: nothing to stamp at the end", -1, {{'f', 500}}, "", false},
      {"the held start picture fills the slots before the end", -1, {{'h', 0}, {'f', 150}}, "0 66r 132r", false},
      {"the end time itself gets no slot", -1, {{'p', 0}, {'f', 132}}, "0 66r", false},
      {"just past a slot, the end fills it", -1, {{'p', 0}, {'f', 133}}, "0 66r 132r", false},
      {"the end after a fresh frame repeats it", -1, {{'p', 0}, {'p', 70}, {'f', 200}}, "0 66 132r 198r", false},
      {"no slot past the limit", 200, {{'p', 0}, {'p', 250}}, "0 66 132r 198r", true},
      {"no slot at the limit", 198, {{'p', 0}, {'p', 198}}, "0 66 132r", true},
      {"before the limit the clock runs on", 198, {{'p', 0}, {'p', 131}}, "0 66", false},
      {"the end never fills past the limit", 198, {{'p', 0}, {'f', 1000}}, "0 66r 132r", true},
  };
  for (const SlotCase& c : cases) EXPECT_EQ(Written(c), c.slots) << c.name;
}

TEST(CutSound, KeepsTheSoundFromTheStartToTheLimit) {
  // 44100 Hz, 16-bit mono: 2205 frames of 2 bytes are 50 ms.
  struct Case {
    const char* name;
    long long capturedNs, limitNs;
    SoundCut cut;
  };
  const Case cases[] = {
      {"sound inside the recording is kept whole", 0, -1, {true, 0, 0, 50 * kMs}},
      {"sound that began before the start is cut where it starts", -20 * kMs, -1, {true, 1764, 0, 30 * kMs}},
      {"the cut falls on a whole frame", -49990000, -1, {true, 4408, 0, 22675}},
      {"sound that ended at the start is dropped", -50 * kMs, -1, {}},
      {"older sound is dropped", -60 * kMs, -1, {}},
      {"sound just before the limit is kept whole", 999 * kMs, 1000 * kMs, {true, 0, 999 * kMs, 50 * kMs}},
      {"sound at the limit is dropped", 1000 * kMs, 1000 * kMs, {}},
  };
  for (const Case& c : cases) {
    const SoundCut cut = CutSound(c.capturedNs, 4410, 2, 44100, c.limitNs);
    EXPECT_EQ(cut.keep, c.cut.keep) << c.name;
    if (!c.cut.keep) continue;
    EXPECT_EQ(cut.skipBytes, c.cut.skipBytes) << c.name;
    EXPECT_EQ(cut.ptsNs, c.cut.ptsNs) << c.name;
    EXPECT_EQ(cut.durationNs, c.cut.durationNs) << c.name;
  }
}

}  // namespace
}  // namespace vidmora::test
