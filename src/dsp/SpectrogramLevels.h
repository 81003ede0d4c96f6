#pragma once

#include "document/Colors.h"

#include <span>

// The level under point p of spectrogram levels laid out over r (columns of `rows` levels,
// row 0 the lowest frequency; p.v counts rows up from the bottom, p.h columns from the left),
// rescaled by scaleNum / scaleDen and truncated toward zero; 0 outside the columns or rows.
// Column c lies under trunc(p.h * (columns / width)), row k under trunc(p.v * (rows / height)).
int GetSpectrogramAmplitue(std::span<const double> levels, Rect r, int rows, int columns,
                           int scaleDen, int scaleNum, Point p);
