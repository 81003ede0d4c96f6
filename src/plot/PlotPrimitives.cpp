#include "PlotPrimitives.h"

#include "StripMapping.h"
#include "dsp/PixelMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Must stay in ascending order: the search takes the first step that fits, and the last entry
// serves spans too long for the others.
constexpr std::array<int, 20> kAutomaticTimeSteps = {1,    2,     5,     10,    25,    50,    75,
                                                     100,  250,   500,   750,   1000,  2500,  5000,
                                                     7500, 10000, 25000, 50000, 75000, 100000};
constexpr int kAutomaticLineCount = 30;
constexpr int kLowestDrawnFormantHz = 51;

// The value goes through C varargs, so its type must match the format: a double for "%.0f", a long
// long for "%lld". Text beyond 63 characters is cut off.
std::string formatted(const char* format, auto value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

void setGridColours(Canvas& canvas) {
  canvas.setStrokeColor(kGridGrey);
  canvas.setFillColor(kGridGrey);
}

// Pixels kept free between two labels of one axis.
constexpr double kLabelGap = 4.0;

// One label of an axis: its text, where along the axis it would start, and its size along it.
struct AxisLabel {
  std::string text;
  double start = 0.0;
  double extent = 0.0;
};

// Moves a label inside [lo, hi] (its start at lo when it is longer than the room).
double inside(const AxisLabel& label, double lo, double hi) {
  return std::max(lo, std::min(label.start, hi - label.extent));
}

// Every n-th label, n the smallest for which none of them, kept inside [lo, hi], overlaps
// another or comes closer than kLabelGap; their starts are moved inside.
std::vector<AxisLabel> labelsThatFit(std::vector<AxisLabel> labels, double lo, double hi) {
  for (std::size_t n = 1; n <= labels.size(); ++n) {
    std::vector<AxisLabel> kept;
    for (std::size_t k = 0; k < labels.size(); k += n) {
      kept.push_back(labels[k]);
      kept.back().start = inside(labels[k], lo, hi);
    }
    std::vector<AxisLabel> byStart = kept;
    std::sort(byStart.begin(), byStart.end(),
              [](const AxisLabel& a, const AxisLabel& b) { return a.start < b.start; });
    bool fits = true;
    for (std::size_t k = 1; k < byStart.size() && fits; ++k)
      fits = byStart[k].start >= byStart[k - 1].start + byStart[k - 1].extent + kLabelGap;
    if (fits) return kept;
  }
  return {};
}

// The labels' text colour: darker than the lines, so that it reads on white and on the light
// end of a grey spectrogram.
void setLabelColour(Canvas& canvas) {
  canvas.setFillColor(kLabelGrey);
}

} // namespace

void TimeGrids(TextCanvas& canvas, Rect r, int lineInset, bool drawLines, double tStart,
               double tEnd, int interval, bool fromFirst, std::string_view unit,
               bool absoluteLabels) {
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
  const auto within = [&](int x) { return x > r.left && x < r.right; };
  // With a positive step the positions only grow: past the right edge nothing more is drawn.
  const auto pastRightEdge = [&](int x) { return step > 0 && x >= r.right; };
  if (drawLines)
    for (long long k = 1; k <= count; ++k) {
      const std::optional<int> x = stripPixel(time, static_cast<double>(step * k) + first);
      if (!x || pastRightEdge(*x)) break;
      if (within(*x)) canvas.strokeLine(*x, r.bottom - lineInset, *x, r.top);
    }
  std::vector<AxisLabel> labels;
  for (long long k = 1; k <= count; ++k) {
    const double value = static_cast<double>(step * k) + first;
    const std::optional<int> x = stripPixel(time, value);
    if (!x || pastRightEdge(*x)) break;
    if (!within(*x)) continue;
    std::string text = formatted("%.0f", fromFirst && !absoluteLabels ? value - first : value);
    const double width = canvas.measureText(text).width;
    labels.push_back({std::move(text), *x - width / 2, width});
  }
  const double y = fromFirst ? r.bottom - canvas.measureText("0").height : r.bottom;
  double right = r.right;
  setLabelColour(canvas);
  if (!unit.empty()) {
    const std::string unitText(unit);
    const double width = canvas.measureText(unitText).width;
    right -= width;
    canvas.drawText(unitText, right, y);
    right -= kLabelGap;
  }
  for (const AxisLabel& label : labelsThatFit(std::move(labels), r.left, right))
    canvas.drawText(label.text, label.start, y);
}

void DrawAnyGrid(TextCanvas& canvas, Rect r, int lo, int hi, int step, int mode, bool labelsAtEdge,
                 std::string_view unit) {
  setGridColours(canvas);
  // The range in 64 bits: hi - lo of two ints may not fit an int.
  const long long range = static_cast<long long>(hi) - lo;
  if (step == 0 || range == 0 || (mode != 1 && mode != 2)) return;
  const long long n = range / step;
  const auto label = [&](long long k) { return formatted("%lld", lo + k * step); };
  // Line k lies k * (step * pixels / range) pixels from the edge: counted in lines, the axis
  // spans step * pixels over the range.
  const auto linesOver = [&](int pixels) { return static_cast<double>(step) * pixels; };
  const std::string unitText(unit);
  const TextSize unitSize = unit.empty() ? TextSize{} : canvas.measureText(unitText);
  std::vector<AxisLabel> labels;
  if (mode == 1) {
    if (n < 0) return;
    const ValueAxis lines{r.bottom, linesOver(r.bottom - r.top), 0.0, static_cast<double>(range)};
    double height = 0.0;
    for (long long k = 0; k <= n; ++k) {
      const std::optional<int> y = valueY(lines, static_cast<double>(k));
      if (!y) break;
      canvas.strokeLine(r.left, *y, r.right, *y);
      std::string text = label(k);
      height = canvas.measureText(text).height;
      labels.push_back({std::move(text), *y - height / 2, height});
    }
    // The unit heads the column of labels at the top; the labels keep below it.
    double top = r.top;
    setLabelColour(canvas);
    if (!unit.empty()) {
      canvas.drawText(unitText, r.left, r.top);
      top += unitSize.height + kLabelGap;
    }
    for (const AxisLabel& placed : labelsThatFit(std::move(labels), top, r.bottom)) {
      const double width = canvas.measureText(placed.text).width;
      const double x = labelsAtEdge ? r.left : r.left + width - 5;
      canvas.drawText(placed.text, x, placed.start);
    }
    return;
  }
  if (n < 1) return;
  const StripAxis lines{r.left, linesOver(r.right - r.left), static_cast<double>(range)};
  for (long long k = 1; k <= n; ++k) {
    const std::optional<int> x = stripPixel(lines, static_cast<double>(k));
    if (!x) break;
    canvas.strokeLine(*x, r.bottom, *x, r.top);
    std::string text = label(k);
    const double width = canvas.measureText(text).width;
    labels.push_back({std::move(text), *x + width / 2, width});
  }
  double right = r.right;
  setLabelColour(canvas);
  if (!unit.empty()) {
    right -= unitSize.width;
    canvas.drawText(unitText, right, r.bottom);
    right -= kLabelGap;
  }
  for (const AxisLabel& placed : labelsThatFit(std::move(labels), r.left, right))
    canvas.drawText(placed.text, placed.start, r.bottom);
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
  // The check on frameCount above has to come first, as a negative count would turn into a huge
  // unsigned one here. Fewer frames than frameCount fill only the left part of r: 50 of 100 end at
  // half its width.
  const std::size_t count = std::min<std::size_t>(frameCount, frames.size());
  for (std::size_t f = 0; f < count; ++f)
    for (int i = 0; i < 5; ++i) {
      const int frequency = frames[f][i];
      if (frequency < kLowestDrawnFormantHz) continue;
      const std::optional<int> x = stripPixel(time, static_cast<double>(f));
      const std::optional<int> y = valueY(hertz, frequency);
      // Gives up the whole track, including the dots gathered so far, since they are drawn only at
      // the end.
      if (!x || !y) return;
      // Strictly inside: neither on the bottom edge (0 Hz) nor on or above the top.
      if (r.top < *y && *y < r.bottom)
        dots.push_back({static_cast<double>(*x), static_cast<double>(*y), d, d});
    }
  // One call for all dots matters where they overlap: ImageCanvas draws every outline of a call
  // before any fill, so separate calls would leave outlines across neighbouring dots.
  if (!dots.empty()) canvas.drawOvals(dots);
}

void DrawPitchTrack(Canvas& canvas, std::span<const double> track, double first, double last,
                    int x0, int y0, int heightPx, int widthPx, int hiHz, int loHz, int dotSize) {
  canvas.setFillColor(kTraceBlue);
  // Whole frames are drawn but the axis keeps the fractional span: 10.6 to 20.2 draws frames 10 to
  // 19 over a span of 9.6, with frame 10 at x0.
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
    // Skipped frames still advance k, so a first frame of -5 leaves a gap of five frames at the
    // left instead of shifting the track.
    if (index < 0 || index >= static_cast<long long>(track.size())) continue;
    const double p = track[index];
    // Written as a negated test so that a NaN pitch is skipped too.
    if (!(loHz < p && p < hiHz)) continue;
    const std::optional<int> x = stripPixel(time, k);
    const std::optional<int> y = valueY(hertz, p);
    if (!x || !y) return;
    dots.push_back({static_cast<double>(*x), static_cast<double>(*y), d, d});
  }
  if (!dots.empty()) canvas.drawOvals(dots);
}
