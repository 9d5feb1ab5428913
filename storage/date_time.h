#pragma once
#include <compare>

namespace vidmora {

// A local date and time to the whole second.
struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Earlier before later: the fields run from the year down to the second.
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace vidmora
