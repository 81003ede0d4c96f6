#pragma once

#include "Canvas.h"
#include "dsp/Spectrogram.h"

#include <cstdint>
#include <span>
#include <string_view>

// The plots' furniture. Pixel positions come from the strip mapping (StripMapping.h), which
// truncates toward zero; a zero span, size, step or range draws nothing instead of dividing by
// zero.

inline constexpr RGBAColor kGridGrey = {2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1.0};
inline constexpr RGBAColor kTraceBlue = {0.0, 0.0, 1.0, 1.0};
// Grid labels: dark enough to read on white and on a light spectrogram.
inline constexpr RGBAColor kLabelGrey = {0.25, 0.25, 0.25, 1.0};

// Labels of both grids never overlap: every n-th line is labelled, n the smallest for which the
// labels keep apart, and each label is moved inside the strip's extent along its axis. A
// non-empty `unit` ("ms", "Hz", "dB") names the axis at the end of its labels (the right end,
// or the top of a column of labels), and the labels keep clear of it.

// A time axis over r from tStart to tEnd: vertical lines (when drawLines) and "%.0f" labels
// every `interval` units, or at an automatic step when interval is 0. Labels show the time
// from the first grid value when fromFirst, and then sit inside r above its bottom edge; with
// `absoluteLabels` as well they show the time itself (a view of a stretch of a recording).
void TimeGrids(TextCanvas& canvas, Rect r, int lineInset, bool drawLines, double tStart,
               double tEnd, int interval, bool fromFirst, std::string_view unit = {},
               bool absoluteLabels = false);

// A value grid from lo to hi every `step`: mode 1 horizontal lines with "%d" labels up the
// side, mode 2 vertical lines with labels along the bottom; other modes draw nothing.
void DrawAnyGrid(TextCanvas& canvas, Rect r, int lo, int hi, int step, int mode, bool labelsAtEdge,
                 std::string_view unit = {});

// The formant-track frames as blue dots of 2 * dotSize: frame f at x = r.left + f * width /
// frameCount, frequency F at F * height / rangeHz above r.bottom. Entries of 50 Hz or less
// (the -1 marks among them) are not drawn.
void DrawFormantTrack(Canvas& canvas, std::span<const FormantFrame> frames, Rect r, int rangeHz,
                      int frameCount, int dotSize);

// The pitch track's frames first ... last as blue dots of 4 * dotSize over widthPx x heightPx
// with its bottom-left corner at (x0, y0); only values strictly between loHz and hiHz.
void DrawPitchTrack(Canvas& canvas, std::span<const double> track, double first, double last,
                    int x0, int y0, int heightPx, int widthPx, int hiHz, int loHz, int dotSize);
