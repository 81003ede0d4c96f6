/*
 * Runs a spectrogram analysis and turns its levels into a grey image that a view can keep.
 * computeSpectrogramPicture passes the finished analysis to pictureOf, which renders it through a
 * temporary canvas and copies the formants when they are to be drawn.
 */
#include "SpectrogramPicture.h"

#include "plot/ImageCanvas.h"
#include "plot/SpectrogramImage.h"

SpectrogramPicture pictureOf(const Spectrogram& spectrogram, const AnalysisSettings& settings) {
  SpectrogramPicture picture;
  picture.m_rSpectrogram = spectrogram.m_rSpectrogram;
  picture.m_nFrequencyRangeHz = settings.m_nSpecfrequencyRange;
  // The rectangle and the frequency range are filled in even when there is no image.
  if (!spectrogram.m_bHaveSpectrogram) return picture;
  ImageCanvas canvas(spectrogram.m_nDisplayRange, spectrogram.m_nDisplayVerticalRange);
  drawSpectrogramImage(canvas, spectrogram, settings.m_nSpecDynamicRange,
                       settings.m_nSpecfrequencyRange, false);
  // The canvas paints opaque greys only, so its grey image loses nothing.
  const QImage rgb(reinterpret_cast<const uchar*>(canvas.pixels().data()), canvas.width(),
                   canvas.height(), canvas.width() * 4, QImage::Format_RGB32);
  // The conversion allocates its own pixels. That is needed because rgb only wraps the canvas's
  // buffer, which is gone after the return.
  picture.m_bmpImage = rgb.convertToFormat(QImage::Format_Grayscale8);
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
