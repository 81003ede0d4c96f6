#include "PlotPrimitives.h"

#include "StripMapping.h"
#include "dsp/PixelMath.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 20> kAutomaticTimeSteps = {1,    2,     5,     10,    25,    50,    75,
                                                     100,  250,   500,   750,   1000,  2500,  5000,
                                                     7500, 10000, 25000, 50000, 75000, 100000};
constexpr int kAutomaticLineCount = 30;
constexpr int kLowestDrawnFormantHz = 51;

std::string formatted(const char* format, auto value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

void setGridColours(Canvas& canvas) {
  canvas.setStrokeColor(kGridGrey);
  canvas.setFillColor(kGridGrey);
}

} // namespace

void TimeGrids(TextCanvas& canvas, Rect r, int lineInset, bool drawLines, double tStart,
               double tEnd, int interval, bool fromFirst) {
  setGridColours(canvas);
  const double span = tEnd - tStart;
  if (!(span > 0.0)) return;
  const long long whole = static_cast<long long>(std::trunc(span));
  long long step = interval;
  long long count = 0;
  if (interval != 0) {
    count = whole / step + 1;
  } else {
    step = kAutomaticTimeSteps.back();
    for (const int candidate : kAutomaticTimeSteps)
      if (whole / candidate < 31) {
        step = candidate;
        break;
      }
    count = kAutomaticLineCount;
  }
  const double first = std::trunc(tStart / static_cast<double>(step)) * static_cast<double>(step);
  const StripAxis time{r.left, static_cast<double>(r.right - r.left), span, tStart};
  const auto inside = [&](int x) { return x > r.left && x < r.right; };
  // With a positive step the positions only grow: past the right edge nothing more is drawn.
  const auto pastRightEdge = [&](int x) { return step > 0 && x >= r.right; };
  if (drawLines)
    for (long long k = 1; k <= count; ++k) {
      const std::optional<int> x = stripPixel(time, static_cast<double>(step * k) + first);
      if (!x || pastRightEdge(*x)) break;
      if (inside(*x)) canvas.strokeLine(*x, r.bottom - lineInset, *x, r.top);
    }
  for (long long k = 1; k <= count; ++k) {
    const double value = static_cast<double>(step * k) + first;
    const std::optional<int> x = stripPixel(time, value);
    if (!x || pastRightEdge(*x)) break;
    if (!inside(*x)) continue;
    const std::string text = formatted("%.0f", fromFirst ? value - first : value);
    const TextSize size = canvas.measureText(text);
    canvas.drawText(text, *x - size.width / 2, fromFirst ? r.bottom - size.height : r.bottom);
  }
}

void DrawAnyGrid(TextCanvas& canvas, Rect r, int lo, int hi, int step, int mode,
                 bool labelsAtEdge) {
  setGridColours(canvas);
  // The range in 64 bits: hi - lo of two ints may not fit an int.
  const long long range = static_cast<long long>(hi) - lo;
  if (step == 0 || range == 0 || (mode != 1 && mode != 2)) return;
  const long long n = range / step;
  const auto label = [&](long long k) { return formatted("%lld", lo + k * step); };
  // Line k lies k * (step * pixels / range) pixels from the edge: counted in lines, the axis
  // spans step * pixels over the range.
  const auto linesOver = [&](int pixels) { return static_cast<double>(step) * pixels; };
  if (mode == 1) {
    if (n < 0) return;
    const ValueAxis lines{r.bottom, linesOver(r.bottom - r.top), 0.0, static_cast<double>(range)};
    for (long long k = 0; k <= n; ++k) {
      const std::optional<int> y = valueY(lines, static_cast<double>(k));
      if (!y) return;
      canvas.strokeLine(r.left, *y, r.right, *y);
    }
    for (long long k = 0; k <= n; ++k) {
      const std::optional<int> y = valueY(lines, static_cast<double>(k));
      if (!y) return;
      const std::string text = label(k);
      const TextSize size = canvas.measureText(text);
      const double x = labelsAtEdge ? r.left : r.left + size.width - 5;
      canvas.drawText(text, x, *y - size.height / 2);
    }
    return;
  }
  if (n < 1) return;
  const StripAxis lines{r.left, linesOver(r.right - r.left), static_cast<double>(range)};
  for (long long k = 1; k <= n; ++k) {
    const std::optional<int> x = stripPixel(lines, static_cast<double>(k));
    if (!x) return;
    canvas.strokeLine(*x, r.bottom, *x, r.top);
  }
  for (long long k = 1; k <= n; ++k) {
    const std::optional<int> x = stripPixel(lines, static_cast<double>(k));
    if (!x) return;
    const std::string text = label(k);
    const TextSize size = canvas.measureText(text);
    canvas.drawText(text, *x + size.width / 2, r.bottom);
  }
}

void DrawFormantTrack(Canvas& canvas, std::span<const FormantFrame> frames, Rect r, int rangeHz,
                      int frameCount, int dotSize) {
  canvas.setFillColor(kTraceBlue);
  if (frameCount <= 0) return;
  const StripAxis time{r.left, static_cast<double>(r.right - r.left),
                       static_cast<double>(frameCount)};
  const ValueAxis hertz{r.bottom, static_cast<double>(r.bottom - r.top), 0.0,
                        static_cast<double>(rangeHz)};
  const double d = 2.0 * dotSize;
  std::vector<OvalBox> dots;
  const std::size_t count = std::min<std::size_t>(frameCount, frames.size());
  for (std::size_t f = 0; f < count; ++f)
    for (int i = 0; i < 5; ++i) {
      const int frequency = frames[f][i];
      if (frequency < kLowestDrawnFormantHz) continue;
      const std::optional<int> x = stripPixel(time, static_cast<double>(f));
      const std::optional<int> y = valueY(hertz, frequency);
      if (!x || !y) return;
      // Strictly inside: neither on the bottom edge (0 Hz) nor on or above the top.
      if (r.top < *y && *y < r.bottom)
        dots.push_back({static_cast<double>(*x), static_cast<double>(*y), d, d});
    }
  if (!dots.empty()) canvas.drawOvals(dots);
}

void DrawPitchTrack(Canvas& canvas, std::span<const double> track, double first, double last,
                    int x0, int y0, int heightPx, int widthPx, int hiHz, int loHz, int dotSize) {
  canvas.setFillColor(kTraceBlue);
  const int i0 = truncToInt(first);
  const int i1 = truncToInt(last);
  if (i0 >= i1) return;
  const StripAxis time{x0, static_cast<double>(widthPx), last - first};
  const ValueAxis hertz{y0, static_cast<double>(heightPx), static_cast<double>(loHz),
                        static_cast<double>(hiHz) - loHz};
  const double d = 4.0 * dotSize;
  std::vector<OvalBox> dots;
  for (int k = 0; k < i1 - i0; ++k) {
    const long long index = static_cast<long long>(i0) + k;
    if (index < 0 || index >= static_cast<long long>(track.size())) continue;
    const double p = track[index];
    if (!(loHz < p && p < hiHz)) continue;
    const std::optional<int> x = stripPixel(time, k);
    const std::optional<int> y = valueY(hertz, p);
    if (!x || !y) return;
    dots.push_back({static_cast<double>(*x), static_cast<double>(*y), d, d});
  }
  if (!dots.empty()) canvas.drawOvals(dots);
}
