#pragma once

#include "Canvas.h"
#include "VisibleRange.h"
#include "document/TextGrid.h"

#include <optional>
#include <span>

// Strips that show a recording over the visible range of a window's views, under or over its
// time-based views: the waveform and the tiers of a segmentation.

// The waveform of `samples` (full scale +-1) at `sampleRateHz` over `range`, in r: for each
// pixel column the line from the lowest to the highest sample it covers, about a zero line.
// Nothing for an empty strip or no samples.
void DrawWaveform(Canvas& canvas, std::span<const float> samples, double sampleRateHz, Rect r,
                  const VisibleRange& range);

// One tier of a segmentation over `range`, in r: the boundaries of its intervals (or the
// times of its points) as lines, and each label centred in what is visible of its interval
// (or beside its point) when it fits there, else left out; the tier's name at the left edge.
void DrawAnnotationTier(TextCanvas& canvas, const AnnotationTier& tier, Rect r,
                        const VisibleRange& range);

// The interval of `tier` at `timeMS` (ms from the start of the recording), as its start and end
// in ms; nothing on a point tier or where no interval lies.
struct TimeSpanMS {
  double startMS = 0.0;
  double endMS = 0.0;
  bool operator==(const TimeSpanMS&) const = default;
};
std::optional<TimeSpanMS> intervalAt(const AnnotationTier& tier, double timeMS);
