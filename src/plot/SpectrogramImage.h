#pragma once

#include "Canvas.h"
#include "dsp/Spectrogram.h"

#include <span>

// The grey rendering of spectrogram levels into r: a black one-pixel outline, then level i of
// column c as the pixel (r.left + trunc(xs c) + cs, r.bottom - trunc(ys i) - cs) with grey
// (256 - k) / 257 for k = trunc(level * 256 / dynamicRange): 0 almost white, the dynamic range
// and above black. xs, ys are r's size over columns and rows, cs = max(trunc(xs), 1). A
// rectangle without width or height, or a dynamic range of zero or less, gets only its outline.
void DrawSpectrogramBMP(Canvas& canvas, std::span<const double> levels, Rect r, int rows,
                        int columns, int dynamicRange);

// The spectrogram image of a finished run: the grey levels over m_rSpectrogram and, when the
// run found formants and drawFormants is set, the formant dots over them (frequencies up to
// formantRangeHz). Nothing without a complete spectrogram.
void drawSpectrogramImage(Canvas& canvas, const Spectrogram& spectrogram, int dynamicRange,
                          int formantRangeHz, bool drawFormants);
