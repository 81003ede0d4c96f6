#pragma once

#include "document/AnalysisSettings.h"
#include "document/ChannelSignal.h"
#include "dsp/Spectrogram.h"

#include <QImage>
#include <stop_token>
#include <vector>

// What one spectrogram run hands to its view: the levels rendered once into an 8-bit grey image
// and the formant frames whose dots go over it. Plain values: the view owns its copy, and a
// run computes into storage of its own.
struct SpectrogramPicture {
  QImage m_bmpImage; // W x H grey levels; null without a complete spectrogram
  Rect m_rSpectrogram{};
  std::vector<FormantFrame> m_phsnFormants; // empty unless the run found formants to draw
  int m_nFormantsFrames = 0;
  int m_nFrequencyRangeHz = 0; // the frequency at the top of the image

  bool hasImage() const { return !m_bmpImage.isNull(); }
};

// The picture of a finished spectrogram computed with `settings`: the grey rendering of its
// levels (DrawSpectrogramBMP), and its formant frames when it has any.
SpectrogramPicture pictureOf(const Spectrogram& spectrogram, const AnalysisSettings& settings);

// A whole run, as a background job does it: the spectrogram of the signal at `size` with the
// settings, then its picture. A stop ends it early with a picture without image.
SpectrogramPicture computeSpectrogramPicture(const SharedSignal& signal,
                                             const AnalysisSettings& settings, SpectrogramSize size,
                                             std::stop_token stop = {});
