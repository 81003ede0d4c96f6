#pragma once

#include <optional>

// The one mapping between what the plots and drawing views show and their pixels, in flipped
// view coordinates (y grows downward). Each scale factor is the real quotient of a pixel span
// and a unit span, taken whole before it multiplies; each result is truncated toward zero and
// held within int. An axis whose pixel span or unit span is zero maps nothing.

// Strips side by side along one axis: `count` units (frames, columns, rows, milliseconds)
// share `pixels` pixels, and unit `first` lies at pixel `origin`.
struct StripAxis {
  int origin = 0;
  double pixels = 0.0;
  double count = 0.0;
  double first = 0.0;
};

// Values up a vertical axis: `lo` at y = bottom, lo + range at y = bottom - height.
struct ValueAxis {
  int bottom = 0;
  double height = 0.0;
  double lo = 0.0;
  double range = 0.0;
};

// The pixel of unit t: origin + trunc((t - first) * (pixels / count)).
std::optional<int> stripPixel(const StripAxis& axis, double t);
// The strip under pixel p, counted from the first: trunc((p - origin) * (count / pixels)).
std::optional<int> stripUnder(const StripAxis& axis, double p);
// The strip under pixel p counted from unit 0: trunc(first + (p - origin) * (count / pixels));
// stripUnder when first is 0.
std::optional<int> stripAt(const StripAxis& axis, double p);
// The width of one strip: trunc(pixels / count).
std::optional<int> stripWidth(const StripAxis& axis);

// The y of value v: bottom - trunc((v - lo) * (height / range)).
std::optional<int> valueY(const ValueAxis& axis, double v);
// The value at y: lo + trunc((bottom - y) * (range / height)).
std::optional<int> valueAt(const ValueAxis& axis, double y);

// The axes of a data-entry view of width x height pixels over `frames` frames and the values
// 0 ... fullScale: strip k = trunc(x * frames / width) is frame k + 1, and the value at y is
// trunc((height - y) * fullScale / height).
inline StripAxis frameStrips(double width, int frames) {
  return {0, width, static_cast<double>(frames), 0.0};
}
inline ValueAxis fullScaleValues(int height, double fullScale) {
  return {height, static_cast<double>(height), 0.0, fullScale};
}
// The axis of an f0 view (values in tenths of a hertz) over the pitch display band
// lowHz ... highHz.
inline ValueAxis pitchBandValues(int height, double lowHz, double highHz) {
  return {height, static_cast<double>(height), lowHz * 10.0, (highHz - lowHz) * 10.0};
}
