#include "tests/support/before_tests.h"

#include <vector>

namespace vidmora::test {
namespace {

std::vector<std::function<void()>>& Steps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

}  // namespace

bool BeforeTests(std::function<void()> step) {
  Steps().push_back(std::move(step));
  return true;
}

void TakeStepsBeforeTests() {
  for (const auto& step : Steps()) step();
}

}  // namespace vidmora::test
