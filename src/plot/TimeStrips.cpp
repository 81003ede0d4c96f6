/*
 * Draws a stretch of a recording as a waveform or an annotation tier, and finds the interval of a
 * tier at a given time. The waveform goes through the pixel columns and looks up the samples under
 * each, while the tier goes through its annotations and maps their times to x. Ranges are in
 * milliseconds but tier times are in seconds, so the latter are multiplied by 1000 before the two
 * are compared.
 */
#include "TimeStrips.h"

#include "PlotPrimitives.h"
#include "StripMapping.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr RGBAColor kWaveGrey = {0.2, 0.2, 0.2, 1.0};
constexpr RGBAColor kBoundaryBlue = {0.0, 0.3, 0.8, 1.0};
constexpr double kLabelPadding = 2.0;

// The x of a time in ms within r, held to r's width.
double xOf(const StripAxis& time, Rect r, double ms) {
  // The clamp moves the ends of a partly visible interval to the strip's edges, which centres its
  // label in the visible part. It needs r.left <= r.right, which DrawAnnotationTier checks first.
  const std::optional<int> x = stripPixel(time, ms);
  return std::clamp<double>(x.value_or(r.left), r.left, r.right);
}

// The label drawn in [left, right] when it fits there with some room.
void drawLabelWithin(TextCanvas& canvas, const std::string& text, double left, double right,
                     double y) {
  if (text.empty()) return;
  const TextSize size = canvas.measureText(text);
  if (size.width + 2 * kLabelPadding > right - left) return;
  canvas.drawText(text, (left + right - size.width) / 2, y - size.height / 2);
}

} // namespace

void DrawWaveform(Canvas& canvas, std::span<const float> samples, double sampleRateHz, Rect r,
                  const VisibleRange& range) {
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Written as a negated comparison, the rate test also turns away NaN.
  if (width <= 0 || height <= 0 || samples.empty() || !(sampleRateHz > 0.0)) return;
  const double middle = r.top + height / 2.0;
  canvas.setStrokeColor(kGridGrey);
  canvas.strokeLine(r.left, middle, r.right, middle);
  canvas.setStrokeColor(kWaveGrey);
  const double samplesPerPixel = range.spanMS() * sampleRateHz / 1000.0 / width;
  const double first = range.startMS() * sampleRateHz / 1000.0;
  for (int column = 0; column < width; ++column) {
    // floor, unlike a plain cast, also rounds down before sample 0. A column ends where the next
    // begins, so no sample between them is skipped.
    const auto from = static_cast<long long>(std::floor(first + column * samplesPerPixel));
    auto to = static_cast<long long>(std::floor(first + (column + 1) * samplesPerPixel));
    // Zoomed in, a column may span less than one sample. At 0.25 samples per pixel, four columns
    // in a row repeat the same sample instead of leaving gaps.
    to = std::max(to, from + 1);
    const long long lo = std::clamp<long long>(from, 0, static_cast<long long>(samples.size()));
    const long long hi = std::clamp<long long>(to, 0, static_cast<long long>(samples.size()));
    // Columns before or after the recording clamp to an empty stretch, for which minmax_element
    // would return an end iterator that must not be dereferenced.
    if (lo >= hi) continue;
    const auto [low, high] = std::minmax_element(samples.begin() + lo, samples.begin() + hi);
    const auto yOf = [&](float v) {
      return middle - std::clamp<double>(v, -1.0, 1.0) * (height / 2.0);
    };
    const double x = r.left + column;
    canvas.strokeLine(x, yOf(*high), x, yOf(*low));
  }
}

void DrawAnnotationTier(TextCanvas& canvas, const AnnotationTier& tier, Rect r,
                        const VisibleRange& range) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  canvas.setFillColor(RGBAColor::white());
  canvas.fillRect(r);
  canvas.setStrokeColor(kGridGrey);
  canvas.frameRect(r);
  const StripAxis time = visibleTimeAxis(r.right - r.left, range);
  // Only the scale and first time are taken over; the origin becomes r.left, so that times map to
  // canvas positions.
  const StripAxis placed{r.left, time.pixels, time.count, time.first};
  const double middle = r.top + (r.bottom - r.top) / 2.0;
  const auto visible = [&](double ms) { return ms >= range.startMS() && ms <= range.endMS(); };
  canvas.setStrokeColor(kBoundaryBlue);
  canvas.setFillColor(RGBAColor::black());
  if (tier.intervals) {
    for (const AnnotationInterval& span : tier.spans) {
      const double startMS = span.startS * 1000.0, endMS = span.endS * 1000.0;
      if (endMS < range.startMS() || startMS > range.endMS()) continue;
      // A boundary at 0 or at range.lengthMS() gets no line, even when it is visible.
      for (const double boundary : {startMS, endMS})
        if (visible(boundary) && boundary > 0.0 && boundary < range.lengthMS()) {
          const double x = xOf(placed, r, boundary);
          canvas.strokeLine(x, r.top, x, r.bottom);
        }
      drawLabelWithin(canvas, span.text, xOf(placed, r, startMS), xOf(placed, r, endMS), middle);
    }
  } else {
    for (const AnnotationPoint& point : tier.points) {
      const double ms = point.timeS * 1000.0;
      if (!visible(ms)) continue;
      const double x = xOf(placed, r, ms);
      canvas.strokeLine(x, r.top, x, r.bottom);
      const TextSize size = canvas.measureText(point.mark);
      if (!point.mark.empty() && x + kLabelPadding + size.width <= r.right)
        canvas.drawText(point.mark, x + kLabelPadding, middle - size.height / 2);
    }
  }
  // The name is drawn last, so it stays on top of lines and labels.
  canvas.setFillColor(kLabelGrey);
  canvas.drawText(tier.name, r.left + kLabelPadding, r.top + 1);
}

std::optional<TimeSpanMS> intervalAt(const AnnotationTier& tier, double timeMS) {
  if (!tier.intervals) return std::nullopt;
  const double seconds = timeMS / 1000.0;
  // The search needs spans sorted by startS. It finds the first span starting after the time, so
  // the one before it is the only candidate. Where 0-1 s and 1-2 s meet, 1 s belongs to the later
  // one.
  const auto after =
      std::upper_bound(tier.spans.begin(), tier.spans.end(), seconds,
                       [](double t, const AnnotationInterval& span) { return t < span.startS; });
  if (after == tier.spans.begin()) return std::nullopt;
  const AnnotationInterval& span = *(after - 1);
  // The time may lie in a gap after the candidate; its end itself still counts as inside.
  if (seconds > span.endS) return std::nullopt;
  return TimeSpanMS{span.startS * 1000.0, span.endS * 1000.0};
}
