#include "CliRun.h"
#include "TempDir.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

int bluePixelsInRows(const QImage& image, int top, int bottom) {
  int blue = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < image.width(); ++x)
      blue += image.pixel(x, y) == qRgb(0, 0, 255);
  return blue;
}

TEST(SpectrogramOfTheSynthesis, ShowsTheTablesFormantsWhereAModelIsMissing) {
  TempDir dir;
  const std::string table = (dir / "table.stk").string();
  const std::string png = (dir / "synthesis.png").string();
  ASSERT_EQ(cli({"new", table, "--no-config"}).code, 0);
  const CliRun withoutModel = cli({"spectrogram", table, png, "--no-config"});
  EXPECT_EQ(withoutModel.code, 1);
  EXPECT_NE(withoutModel.err.find("holds no model recording"), std::string::npos);

  const CliRun run = cli({"spectrogram", "--synth", table, png, "--no-config"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, png + " 695x187\n");
  const QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(695, 187));
  // The built-in first formant of 500 Hz, 5000 Hz over 187 rows: dots 18 pixels up, along the
  // whole sustained vowel; none where no formant lies, below 250 Hz.
  EXPECT_GT(bluePixelsInRows(image, 187 - 18 - 3, 187 - 18 + 3), 300);
  EXPECT_EQ(bluePixelsInRows(image, 187 - 9, 186), 0);
}

} // namespace
