/*
 * Turns a computed spectrogram into what a view paints. pictureOf renders the levels to a grey
 * image and copies the formant frames, and computeSpectrogramPicture runs the analysis and passes
 * its result through pictureOf.
 */
#include "SpectrogramPicture.h"

#include "ui/qtcanvas/SpectrogramQImage.h"

SpectrogramPicture pictureOf(const Spectrogram& spectrogram, const AnalysisSettings& settings) {
  SpectrogramPicture picture;
  picture.m_rSpectrogram = spectrogram.m_rSpectrogram;
  picture.m_nFrequencyRangeHz = settings.m_nSpecfrequencyRange;
  // The rectangle and frequency range are set before this return, so a picture without an image
  // still carries them.
  if (!spectrogram.m_bHaveSpectrogram) return picture;
  // Opaque greys only, so the grey image loses nothing.
  picture.m_bmpImage = spectrogramQImage(spectrogram, settings.m_nSpecDynamicRange,
                                         settings.m_nSpecfrequencyRange, false)
                           .convertToFormat(QImage::Format_Grayscale8);
  // Otherwise the frame list stays empty and its count 0.
  if (spectrogram.m_bHaveFormants && settings.m_bSpecDrawFormantTracking) {
    picture.m_phsnFormants = spectrogram.m_phsnFormants;
    picture.m_nFormantsFrames = spectrogram.m_nFormantsFrames;
  }
  return picture;
}

SpectrogramPicture computeSpectrogramPicture(const SharedSignal& signal,
                                             const AnalysisSettings& settings, SpectrogramSize size,
                                             std::stop_token stop) {
  const Spectrogram spectrogram =
      computeSpectrogram(signal.span(), signal.sampleRate, settings, size, 0, stop);
  return pictureOf(spectrogram, settings);
}
