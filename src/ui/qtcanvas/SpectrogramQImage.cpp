/*
 * Renders a spectrogram into a temporary pixel canvas and returns the result as an image.
 */
#include "SpectrogramQImage.h"

#include "plot/ImageCanvas.h"
#include "plot/SpectrogramImage.h"

QImage spectrogramQImage(const Spectrogram& spectrogram, int dynamicRange, int formantRangeHz,
                         bool drawFormants) {
  if (!spectrogram.m_bHaveSpectrogram) return {};
  ImageCanvas canvas(spectrogram.m_nDisplayRange, spectrogram.m_nDisplayVerticalRange);
  drawSpectrogramImage(canvas, spectrogram, dynamicRange, formantRangeHz, drawFormants);
  // This QImage only borrows the canvas's pixels, which go when the function returns; copy() gives
  // the result its own.
  return QImage(reinterpret_cast<const uchar*>(canvas.pixels().data()), canvas.width(),
                canvas.height(), canvas.width() * 4, QImage::Format_RGB32)
      .copy();
}
