/*
 * Scales between units and pixels in both directions for the plots' axes. Each function asks
 * scaleFactor for the quotient in the direction it needs and passes an empty result on, so a
 * caller must test the optional unless it knows that the axis maps. Nothing is kept between calls.
 */
#include "StripMapping.h"

#include "dsp/PixelMath.h"

#include <cmath>

namespace {

// numerator / denominator, or nothing when either is zero or the quotient is not finite.
std::optional<double> scaleFactor(double numerator, double denominator) {
  // A zero numerator is refused as well, so that an axis which cannot be read from pixels to units
  // does not map units to pixels either.
  if (numerator == 0.0 || denominator == 0.0) return std::nullopt;
  const double factor = numerator / denominator;
  if (!std::isfinite(factor)) return std::nullopt;
  return factor;
}

} // namespace

std::optional<int> stripPixel(const StripAxis& axis, double t) {
  const std::optional<double> factor = scaleFactor(axis.pixels, axis.count);
  if (!factor) return std::nullopt;
  return truncToInt(axis.origin + std::trunc((t - axis.first) * *factor));
}

std::optional<int> stripUnder(const StripAxis& axis, double p) {
  const std::optional<double> factor = scaleFactor(axis.count, axis.pixels);
  if (!factor) return std::nullopt;
  return truncToInt((p - axis.origin) * *factor);
}

std::optional<int> stripAt(const StripAxis& axis, double p) {
  const std::optional<double> factor = scaleFactor(axis.count, axis.pixels);
  if (!factor) return std::nullopt;
  // `first` is added before truncation, so its fraction counts: 2.5 with an offset of 1.7 strips
  // gives 4.
  return truncToInt(std::trunc(axis.first + (p - axis.origin) * *factor));
}

std::optional<int> stripWidth(const StripAxis& axis) {
  const std::optional<double> factor = scaleFactor(axis.pixels, axis.count);
  if (!factor) return std::nullopt;
  return truncToInt(*factor);
}

std::optional<int> valueY(const ValueAxis& axis, double v) {
  const std::optional<double> factor = scaleFactor(axis.height, axis.range);
  if (!factor) return std::nullopt;
  // With bottom 100, height 50 and range 200, a value 30 above lo lies at 100 - trunc(7.5) = 93.
  return truncToInt(axis.bottom - std::trunc((v - axis.lo) * *factor));
}

std::optional<int> valueAt(const ValueAxis& axis, double y) {
  const std::optional<double> factor = scaleFactor(axis.range, axis.height);
  if (!factor) return std::nullopt;
  return truncToInt(axis.lo + std::trunc((axis.bottom - y) * *factor));
}
