/*
 * Draws the spectrum view onto a canvas: level curves, frequency and level grids, labels and a
 * legend. SetupDisplay turns a view size into panel rectangles, and drawFFTLPCView picks the
 * panels to use and calls DrawFFTLPCGraph once for each channel shown in them. That function
 * strokes the curves and then lays the grids over them, so the order of calls decides what ends up
 * on top. Nothing is kept between drawings except the canvas's current stroke and fill colours,
 * which the helpers set before they draw.
 */
#include "FFTLPCGraph.h"

#include "PlotPrimitives.h"
#include "StripMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The gap between the two halves of the side-by-side display.
constexpr int kHalfGap = 20;
// The absolute scale shows 20 dB below the level 0.
constexpr int kAbsoluteFloorDB = 20;
// Grid lines this close to the right or top edge are left out, and their labels with them.
constexpr int kGridEdgeMargin = 10;
constexpr int kDBLabelInset = 5;

struct PathPoint {
  int x;
  int y;
};

// Saturates instead of wrapping: 40000 becomes 32767, where a plain narrowing would turn it
// negative and flip the rectangle.
std::int16_t coordinate(int v) {
  return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

// The format must consume exactly one int. snprintf cuts the text to 31 characters and ends it
// with a null, so the buffer cannot overrun.
std::string formatted(const char* format, int value) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

// The open path through the points, stroked: it ends at its last point.
void strokePolyline(Canvas& canvas, const std::vector<PathPoint>& points) {
  // Starting at the second point makes an empty or one-point path draw nothing.
  for (std::size_t k = 1; k < points.size(); ++k)
    canvas.strokeLine(points[k - 1].x, points[k - 1].y, points[k].x, points[k].y);
}

// With m_bFFTColor at 0 the curves are all black; the legend asks here too, so its strokes match
// them.
RGBAColor strokeOf(const RGBColor& color, const AnalysisSettings& settings) {
  return settings.m_bFFTColor != 0 ? platformColor(color) : RGBAColor::black();
}

// Collects one point per pixel column and strokes them at the end, so a position that cannot be
// computed drops the whole curve rather than leaving half of it.
void drawCurve(Canvas& canvas, const SpectrumCurve& curve, Rect r, int displayPoints,
               const AnalysisSettings& settings, const RGBColor& color) {
  canvas.setStrokeColor(strokeOf(color, settings));
  if (!curve.drawable()) return;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Maps columns to display points: in a panel 385 wide with 790 points, column 100 shows point
  // trunc(100 * 790 / 385) = 205.
  const StripAxis points{0, static_cast<double>(width), static_cast<double>(displayPoints)};
  const double absoluteRange = settings.m_nFFTAbsoluteRange + double(kAbsoluteFloorDB);
  // The row of level 0. With m_nFFTAbsoluteRange 80 and a panel 300 high whose bottom is 300, the
  // scale spans 100 dB, so 20 dB lift the base 60 pixels, to y = 240.
  const std::optional<int> base =
      valueY({r.bottom, double(height), 0.0, absoluteRange}, kAbsoluteFloorDB);
  // The fallback only gives the axis a value: in the absolute scale the loop returns when base is
  // empty, and the relative scale does not use this axis.
  const ValueAxis absolute{base.value_or(r.bottom), double(height), 0.0, absoluteRange};
  // Levels are stored as heights above curve.minimum, so this axis starts at 0, while the absolute
  // branch adds the minimum back.
  const ValueAxis relative{r.bottom, double(height), 0.0, curve.maximum - curve.minimum};

  std::vector<PathPoint> path;
  for (int i = 0; i < width; ++i) {
    const std::optional<int> point = stripUnder(points, i);
    // A skipped column leaves no gap: the polyline joins its neighbours directly.
    if (!point || *point < 0 || *point >= static_cast<int>(curve.levels.size())) continue;
    const double level = curve.levels[*point];
    if (settings.m_bFFTAbsolute != 0) {
      const std::optional<int> y = valueY(absolute, level + curve.minimum);
      if (!base || !y) return;
      // Levels beyond the scale run along the panel's edge instead of leaving it.
      path.push_back({r.left + i, std::clamp<int>(*y, r.top, r.bottom)});
    } else {
      const std::optional<int> y = valueY(relative, level);
      if (!y) return;
      // Only points above the bottom edge: the lowest level is not drawn.
      if (*y < r.bottom) path.push_back({r.left + i, *y});
    }
  }
  strokePolyline(canvas, path);
}

void drawFrequencyGrid(TextCanvas& canvas, Rect r, const AnalysisSettings& settings) {
  const int range = settings.m_nFFTfrequencyRange;
  const int step = settings.m_nFFTFrequencyGrid;
  // A zero step would divide by zero below; a negative one passes, but gives no lines.
  if (step == 0 || range <= 0) return;
  const StripAxis hertz{r.left, static_cast<double>(r.right - r.left), static_cast<double>(range)};
  std::vector<std::pair<int, int>> lines; // (x, Hz)
  // The lines only move right: past the margin no more are drawn.
  for (long long k = 1; k <= range / step; ++k) {
    const std::optional<int> x = stripPixel(hertz, static_cast<double>(step * k));
    // For a panel from 0 to 790, 5000 Hz and a step of 1000, the lines fall at 158, 316, 474 and
    // 632; the fifth, at 790, is past 780 and ends the loop.
    if (!x || *x >= r.right - kGridEdgeMargin) break;
    lines.emplace_back(*x, static_cast<int>(step * k));
  }
  canvas.setStrokeColor(kGridGrey);
  for (const auto& [x, hz] : lines)
    canvas.strokeLine(x, r.bottom, x, r.top);
  canvas.setFillColor(RGBAColor::black());
  // The unit at the right end; a label that would reach it is left out.
  const TextSize unit = canvas.measureText("Hz");
  const double unitX = r.right - unit.width - 2;
  canvas.drawText("Hz", unitX, r.bottom - unit.height);
  for (const auto& [x, hz] : lines) {
    const std::string text = formatted("%d", hz);
    const TextSize size = canvas.measureText(text);
    // With unitX at 776, a label 24 wide centred on 770 would need 784 and is dropped, though its
    // line stays.
    if (x + size.width / 2 + 2 > unitX) continue;
    canvas.drawText(text, x - size.width / 2, r.bottom - size.height);
  }
}

// Relative scale: lines every m_nFFTDBGrid dB down from the top edge, over the spectrum's range;
// they only move down, and the first too near the bottom ends them.
void drawRelativeLevelGrid(TextCanvas& canvas, Rect r, const ChannelSpectrum* channel, int step) {
  if (!channel || !channel->fft.drawable()) return;
  const double range = channel->fft.maximum - channel->fft.minimum;
  const StripAxis down{r.top, static_cast<double>(r.bottom - r.top), range};
  // The cap comes before the cast because converting a double too large for the integer type is
  // undefined. A range of 63.7 dB with a step of 10 gives 6 lines.
  const long long count = static_cast<long long>(std::min(std::trunc(range), 1e9)) / step;
  for (long long k = 1; k <= count; ++k) {
    const std::optional<int> y = stripPixel(down, static_cast<double>(step * k));
    // The top cancels out of this test: it holds while the line is more than kGridEdgeMargin above
    // the bottom.
    if (!y || !(r.top + kGridEdgeMargin < r.bottom - (*y - r.top))) break;
    canvas.strokeLine(r.left + 1, *y, r.right - 1, *y);
    // The top edge stands for the spectrum's maximum, so the label is the distance below it.
    const std::string text = formatted("-%d", static_cast<int>(step * k));
    canvas.drawText(text, r.left + kDBLabelInset, *y - canvas.measureText(text).height);
  }
}

// Absolute scale: lines every m_nFFTDBGrid dB up from the bottom edge, the bottom at -20 dB;
// they only move up, and the first too near the top ends them.
void drawAbsoluteLevelGrid(TextCanvas& canvas, Rect r, const AnalysisSettings& settings, int step) {
  // Widened before the addition, so a large setting cannot overflow an int.
  const long long range = static_cast<long long>(settings.m_nFFTAbsoluteRange) + kAbsoluteFloorDB;
  const ValueAxis up{r.bottom, static_cast<double>(r.bottom - r.top), 0.0,
                     static_cast<double>(range)};
  for (long long k = 1; k <= range / step; ++k) {
    const std::optional<int> y = valueY(up, static_cast<double>(step * k));
    if (!y || !(*y > r.top + kGridEdgeMargin)) break;
    canvas.strokeLine(r.left + 1, *y, r.right - 1, *y);
    // The bottom edge is -20 dB, so with a step of 20 the first line reads 0 and lies on the base
    // row that drawCurve uses.
    const std::string text = formatted("%d", static_cast<int>(step * k - kAbsoluteFloorDB));
    canvas.drawText(text, r.left, *y - canvas.measureText(text).height / 2);
  }
}

void drawLevelGrid(TextCanvas& canvas, Rect r, const ChannelSpectrum* channel,
                   const AnalysisSettings& settings) {
  const int step = settings.m_nFFTDBGrid;
  // Both scales divide by the step, so zero has to stop here.
  if (step == 0) return;
  canvas.setStrokeColor(kGridGrey);
  canvas.setFillColor(kLabelGrey);
  canvas.drawText("dB", r.left + kDBLabelInset, r.top);
  if (settings.m_bFFTAbsolute != 0)
    drawAbsoluteLevelGrid(canvas, r, settings, step);
  else
    drawRelativeLevelGrid(canvas, r, channel, step);
}

void drawLabel(TextCanvas& canvas, Rect r, const char* label) {
  canvas.setFillColor(RGBAColor::black());
  canvas.drawText(label, r.left + (r.right - r.left) / 2, r.top);
}

void frame(Canvas& canvas, Rect r) {
  canvas.setStrokeColor(RGBAColor::black());
  canvas.frameRect(r);
}

// Which curve is which when both lie in one panel: a short stroke of each spectrum's colour
// before its name, in the top right corner.
void drawOverlayLegend(TextCanvas& canvas, Rect r, const AnalysisSettings& settings) {
  constexpr double kStroke = 16.0;
  constexpr double kInset = 6.0;
  const std::array<std::pair<const char*, RGBColor>, 2> entries = {
      {{"Synthesized", kSynthesisColours.fft}, {"Model", kModelColours.fft}}};
  double widest = 0.0;
  for (const auto& [name, colour] : entries)
    widest = std::max(widest, canvas.measureText(name).width);
  // Places both strokes in one column, set by the wider name: with right 790 and a widest name of
  // 66, x is 696, and that name runs from 718 to 784.
  const double x = r.right - kInset - widest - kStroke - kInset;
  double y = r.top + kInset;
  for (const auto& [name, colour] : entries) {
    const double height = canvas.measureText(name).height;
    canvas.setStrokeColor(strokeOf(colour, settings));
    canvas.strokeLine(x, y + height / 2, x + kStroke, y + height / 2);
    canvas.setFillColor(RGBAColor::black());
    canvas.drawText(name, x + kStroke + kInset, y);
    y += height + 2;
  }
}

// The pointer refers into the optional and is valid only as long as that object lives unchanged.
const ChannelSpectrum* channelOf(const std::optional<ChannelSpectrum>& channel) {
  return channel ? &*channel : nullptr;
}

} // namespace

FFTLPCLayout SetupDisplay(int width, int height) {
  FFTLPCLayout layout;
  layout.m_nDisplayRange = std::clamp(width, 0, 32767);
  layout.m_nDisplayVerticalRange = std::clamp(height, 0, 32767);
  const std::int16_t w = coordinate(layout.m_nDisplayRange);
  const std::int16_t h = coordinate(layout.m_nDisplayVerticalRange);
  // A width of 790 gives halves of 385, at 0 to 385 and 405 to 790; an odd width leaves its last
  // column unused. Below 22 pixels the halves are empty or inverted, and DrawFFTLPCGraph skips
  // them.
  const int half = (layout.m_nDisplayRange - kHalfGap) / 2;
  layout.m_crClientRect = {0, 0, h, w};
  layout.m_crDisplayRect[0] = {0, 0, h, w};
  layout.m_crDisplayRect[1] = {0, 0, h, coordinate(half)};
  // Rect takes its values as top, left, bottom, right.
  layout.m_crDisplayRect[2] = {0, coordinate(half + kHalfGap), h, coordinate(2 * half + kHalfGap)};
  return layout;
}

RGBAColor platformColor(const RGBColor& color) {
  const auto full = [](std::uint16_t c) { return c == 0 ? 0.0 : 1.0; };
  return {full(color.red), full(color.green), full(color.blue), 1.0};
}

void DrawFFTLPCGraph(TextCanvas& canvas, const ChannelSpectrum* channel, Rect r, int displayPoints,
                     const AnalysisSettings& settings, const CurveColours& colours) {
  // Keeps zero or negative widths and heights out of the axes.
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (channel) {
    drawCurve(canvas, channel->fft, r, displayPoints, settings, colours.fft);
    if (settings.m_bFFTDrawLPC != 0)
      drawCurve(canvas, channel->lpc, r, displayPoints, settings, colours.lpc);
  }
  if (settings.m_bFFTDrawFrequencyGrid != 0) drawFrequencyGrid(canvas, r, settings);
  if (settings.m_bFFTDrawDBGrid != 0) drawLevelGrid(canvas, r, channel, settings);
}

void drawFFTLPCView(TextCanvas& canvas, const FFTLPCLayout& layout, const FFTLPCSpectra& spectra,
                    bool modelLoaded, int displayType, const AnalysisSettings& settings) {
  canvas.setFillColor(RGBAColor::white());
  // Covers the previous picture, since the later steps only add to the canvas.
  canvas.fillRect(layout.m_crClientRect);
  const int points = spectra.points;
  const ChannelSpectrum* synthesis = channelOf(spectra.synthesis);
  const ChannelSpectrum* model = channelOf(spectra.model);
  const auto& rects = layout.m_crDisplayRect;
  if (!modelLoaded) {
    frame(canvas, rects[0]);
    DrawFFTLPCGraph(canvas, synthesis, rects[0], points, settings);
    return;
  }
  if (displayType == kSideBySide) {
    frame(canvas, rects[1]);
    DrawFFTLPCGraph(canvas, synthesis, rects[1], points, settings);
    drawLabel(canvas, rects[1], "Synthesized");
    frame(canvas, rects[2]);
    DrawFFTLPCGraph(canvas, model, rects[2], points, settings);
    drawLabel(canvas, rects[2], "Model");
    return;
  }
  frame(canvas, rects[0]);
  DrawFFTLPCGraph(canvas, synthesis, rects[0], points, settings);
  // In the relative scale each spectrum is stretched to its own range, so heights compare between
  // the two channels only in the absolute scale.
  DrawFFTLPCGraph(canvas, model, rects[0], points, settings, kModelColours);
  // Comes last so that curves and grid lines do not cross the names.
  drawOverlayLegend(canvas, rects[0], settings);
}
