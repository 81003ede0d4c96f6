/*
 * Checks the SVG and PDF drawings of `spectrum` and `spectrogram` by counting drawing operators in
 * their text and by having outside viewers turn them into PNGs. Matching counts show that both
 * formats carry the same shapes; the rendered spectrum is also compared with the program's own
 * PNG. The viewers rsvg-convert and pdftoppm must be installed for these tests to pass.
 */
#include "CliRun.h"
#include "TempDir.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

const std::string kRecording = std::string(VELTRANO_TEST_DATA_DIR) + "/front-center-11025.wav";

std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    ++count;
  return count;
}

// Renders a picture with one of Debian's viewers into a PNG; false when the viewer refuses it.
bool rendered(const std::string& command) {
  // The command goes through the shell, so callers put paths in single quotes; a viewer that is
  // not installed also gives a non-zero status.
  return std::system(command.c_str()) == 0;
}

// The pixels that are not white.
int inked(const QImage& image) {
  // The limit is a grey of 200, so the palest fringes of smoothed lines are not counted.
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += qGray(image.pixel(x, y)) < 200;
  return count;
}

TEST(VectorPictures, TheSpectrumAsSvgAndPdfHoldsTheSameCurvesAndViewersReadBoth) {
  TempDir dir;
  const std::string png = (dir / "f.png").string(), svg = (dir / "f.svg").string(),
                    pdf = (dir / "f.pdf").string();
  const CliRun run =
      cli({"spectrum", kRecording, "--frame", "30", "--png", png, "--svg", svg, "--pdf", pdf});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, png + " 790x324\n" + svg + " 790x324\n" + pdf + " 790x324\n");
  const std::string svgText = fileBytes(svg);
  const std::string pdfText = fileBytes(pdf);
  // Every stroked line of the drawing is one line of each: the curves' points agree.
  const std::size_t lines = occurrences(svgText, "<line ");
  EXPECT_GT(lines, 300u);
  // In a PDF `l` adds a straight segment and `S` strokes it, so this text ends one line and
  // matches one SVG line element.
  EXPECT_EQ(occurrences(pdfText, " l S\n"), lines);
  EXPECT_EQ(occurrences(svgText, ">Model</text>"), 1u);

  ASSERT_TRUE(rendered("rsvg-convert '" + svg + "' -o '" + (dir / "svg.png").string() + "'"));
  // At 72 dots an inch one PDF point becomes one pixel, which makes the sizes comparable. With
  // -singlefile no page number is added, so the result is pdf.png.
  ASSERT_TRUE(
      rendered("pdftoppm -png -r 72 -singlefile '" + pdf + "' '" + (dir / "pdf").string() + "'"));
  const QImage fromPng(QString::fromStdString(png));
  for (const char* name : {"svg.png", "pdf.png"}) {
    const QImage image(QString::fromStdString((dir / name).string()));
    ASSERT_EQ(image.size(), fromPng.size()) << name;
    // Drawn with smoothing, the same lines ink about as many pixels as the PNG's.
    EXPECT_GT(inked(image), inked(fromPng) / 2) << name;
    // The bounds are wide, from half to three times the PNG's ink, because smoothing spreads a
    // line over neighbouring pixels.
    EXPECT_LT(inked(image), inked(fromPng) * 3) << name;
  }
}

TEST(VectorPictures, TheSpectrogramKeepsItsGreyLevelsAsOneImageUnderItsFormantDots) {
  TempDir dir;
  const std::string svg = (dir / "s.svg").string(), pdf = (dir / "s.pdf").string();
  ASSERT_EQ(
      cli({"spectrogram", kRecording, (dir / "s.png").string(), "--svg", svg, "--pdf", pdf}).code,
      0);
  const std::string svgText = fileBytes(svg);
  EXPECT_EQ(occurrences(svgText, "<image "), 1u);
  const std::size_t dots = occurrences(svgText, "<ellipse ");
  EXPECT_GT(dots, 100u);
  // A dot's outline ends with a curve, `c`, and is then filled and stroked by `B`, once for each
  // SVG ellipse.
  EXPECT_EQ(occurrences(fileBytes(pdf), " c\nB\n"), dots);
  EXPECT_TRUE(rendered("rsvg-convert '" + svg + "' -o '" + (dir / "svg.png").string() + "'"));
  EXPECT_TRUE(rendered("pdftoppm -png -singlefile '" + pdf + "' '" + (dir / "pdf").string() + "'"));
}

TEST(VectorPictures, ANameOfAnotherTypeOrTheInputItselfIsRefused) {
  TempDir dir;
  const CliRun wrong =
      cli({"spectrum", kRecording, "--frame", "3", "--svg", (dir / "f.png").string()});
  EXPECT_EQ(wrong.code, 2);
  EXPECT_NE(wrong.err.find("written as an SVG drawing: its name must end in .svg"),
            std::string::npos)
      << wrong.err;
  EXPECT_EQ(cli({"spectrogram", kRecording, (dir / "s.png").string(), "--pdf", "s.svg"}).code, 2);
  // The PNG's own name was valid, yet it is not written: a bad name for one output stops the run
  // before any picture is made.
  EXPECT_FALSE(std::filesystem::exists(dir / "s.png"));
}

} // namespace
