#pragma once

#include <cmath>

// The transforms' values of pi and two pi (13 decimals, not the library's M_PI): twiddles and
// windows are defined with these.
inline constexpr double PI = 3.1415926535898;
inline constexpr double dTWOPI = 6.2831853071796;

// A power as a level in dB; zero power is level 0, not minus infinity.
inline double levelOf(double power) {
  return power == 0.0 ? 0.0 : 10.0 * std::log10(power);
}
