#include "ui/analysis/SpectrogramPicture.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr int kRange = 40;

// Four columns of four levels, dynamic range 40. Level i of column c lands on pixel
// (c + 1, 3 - i); the outline covers the image's edges, so the cells tested lie inside.
Spectrogram fourByFour() {
  Spectrogram s;
  s.m_nDisplayRange = s.m_nFormantsFrames = 4;
  s.m_nDisplayVerticalRange = 4;
  s.m_rSpectrogram = {0, 0, 4, 4};
  s.m_phdDataFile.assign(16, 0.0);
  s.m_phdDataFile[0 * 4 + 1] = kRange;     // the loudest level
  s.m_phdDataFile[0 * 4 + 2] = kRange / 2; // half the range
  s.m_phdDataFile[1 * 4 + 1] = 55.0;       // above the range, as edge columns may hold
  s.m_phsnFormants.assign(4, FormantFrame{-1, -1, -1, -1, -1, 0});
  s.m_phsnFormants[2] = {500, 1500, -1, -1, -1, 0};
  s.m_bHaveSpectrogram = s.m_bHaveFormants = true;
  return s;
}

AnalysisSettings settingsWithFormants(bool tracking) {
  AnalysisSettings settings = AnalysisSettings::forSampleRate(11025.0);
  settings.m_nSpecDynamicRange = kRange;
  settings.m_bSpecDrawFormantTracking = tracking;
  return settings;
}

int grey(const QImage& image, int x, int y) {
  return image.constScanLine(y)[x];
}

TEST(SpectrogramPicture, RendersTheLevelsOnceIntoAnEightBitGreyImage) {
  const SpectrogramPicture picture = pictureOf(fourByFour(), settingsWithFormants(true));
  ASSERT_TRUE(picture.hasImage());
  EXPECT_EQ(picture.m_bmpImage.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(picture.m_bmpImage.size(), QSize(4, 4));
  EXPECT_EQ(grey(picture.m_bmpImage, 1, 2), 0);   // DR: black
  EXPECT_EQ(grey(picture.m_bmpImage, 1, 1), 127); // DR / 2: k = 128, grey 128 / 257
  EXPECT_EQ(grey(picture.m_bmpImage, 2, 2), 0);   // above DR: black, not off the ramp
  EXPECT_EQ(grey(picture.m_bmpImage, 2, 1), 254); // 0: 256 / 257 of white
  EXPECT_EQ(grey(picture.m_bmpImage, 0, 1), 0);   // the outline column
  EXPECT_EQ(picture.m_rSpectrogram, (Rect{0, 0, 4, 4}));
  EXPECT_EQ(picture.m_nFrequencyRangeHz, settingsWithFormants(true).m_nSpecfrequencyRange);
}

TEST(SpectrogramPicture, CarriesTheFormantsOnlyWhenTrackingWasOn) {
  const SpectrogramPicture tracked = pictureOf(fourByFour(), settingsWithFormants(true));
  ASSERT_EQ(tracked.m_phsnFormants.size(), 4u);
  EXPECT_EQ(tracked.m_phsnFormants[2][1], 1500);
  EXPECT_EQ(tracked.m_nFormantsFrames, 4);
  EXPECT_TRUE(pictureOf(fourByFour(), settingsWithFormants(false)).m_phsnFormants.empty());
}

TEST(SpectrogramPicture, AnIncompleteSpectrogramGivesNoImageButItsRectangle) {
  Spectrogram s = fourByFour();
  s.m_bHaveSpectrogram = false;
  const SpectrogramPicture picture = pictureOf(s, settingsWithFormants(true));
  EXPECT_FALSE(picture.hasImage());
  EXPECT_TRUE(picture.m_phsnFormants.empty());
  EXPECT_EQ(picture.m_rSpectrogram, (Rect{0, 0, 4, 4}));
}

TEST(SpectrogramPicture, ASignalWithoutSamplesGivesNoImage) {
  const SpectrogramPicture picture =
      computeSpectrogramPicture(SharedSignal{}, settingsWithFormants(true), {790, 280});
  EXPECT_FALSE(picture.hasImage());
  EXPECT_EQ(picture.m_rSpectrogram, (Rect{0, 0, 280, 790}));
}

} // namespace
