#pragma once

#include <cmath>
#include <limits>

// A real pixel position or value truncated toward zero, held within int; NaN becomes 0.
inline int truncToInt(double v) {
  if (!(v == v)) return 0;
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(v < lo ? lo : (v > hi ? hi : v)));
}
