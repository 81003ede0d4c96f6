#pragma once

#include "dsp/Spectrogram.h"

#include <QImage>

// The spectrogram image of a finished run (drawSpectrogramImage) as a QImage of its own, W x H
// in 32-bit RGB: the grey levels, and the formant dots up to formantRangeHz when drawFormants.
// A null image without a complete spectrogram.
QImage spectrogramQImage(const Spectrogram& spectrogram, int dynamicRange, int formantRangeHz,
                         bool drawFormants);
