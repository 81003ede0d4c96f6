/*
 * Checks that the picture export of an FFT/LPC window matches what its view draws, and that a name
 * with an unsupported ending is refused. The references come from the view's own drawRect, run
 * once into an image and once into a recording canvas, so no stored picture is needed. The SVG and
 * PDF are also read by rsvg-convert and pdftoppm, which must be installed for the test to pass.
 */
#include "FFTLPCWindows.h"
#include "TempDir.h"
#include "plot/RecordingCanvas.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <cstdlib>
#include <string>

namespace {

using FFTLPCPicture = FFTLPCWindows;

QImage screenDrawing(const FFTLPCController& window) {
  QImage image(window.view().size(), QImage::Format_RGB32);
  // A QImage starts with undefined pixels, so the background is filled before the view draws over
  // it.
  image.fill(Qt::white);
  QPainter painter(&image);
  QtCanvas canvas(painter);
  window.view().drawRect(canvas);
  return image;
}

int occurrences(const QString& text, const QString& word) {
  return text.count(word);
}

TEST_F(FFTLPCPicture, ExportsWhatTheViewDrawsAsPngSvgAndPdf) {
  openDocument(kRecording);
  FFTLPCController* window = openFFTLPC(40);
  ASSERT_NE(window, nullptr);
  waitForAnalysis(*window);
  QAction* command = window->menuBar()->findChild<QAction*>(QStringLiteral("exportPicture:"));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->text(), QStringLiteral("Export &Picture..."));

  TempDir dir;
  const QString png = QString::fromStdString((dir / "frame.png").string());
  ASSERT_TRUE(window->exportPictureTo(png));
  const QImage exported(png);
  ASSERT_FALSE(exported.isNull());
  EXPECT_EQ(exported.convertToFormat(QImage::Format_RGB32), screenDrawing(*window))
      << "the PNG is the view's drawing, pixel for pixel";

  // The same drawRect goes to a canvas that only records, which gives the number of strokes the
  // SVG must contain.
  RecordingCanvas recorded;
  window->view().drawRect(recorded);
  const QString svg = QString::fromStdString((dir / "frame.svg").string());
  ASSERT_TRUE(window->exportPictureTo(svg));
  QFile svgFile(svg);
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QString svgText = QString::fromUtf8(svgFile.readAll());
  // Each line the view strokes is one two-point polyline of the drawing.
  EXPECT_EQ(occurrences(svgText, QStringLiteral("<polyline")),
            static_cast<int>(recorded.lines.size()));
  // Fitted into the FFT/LPC settings' print size, 6 x 4 inches: 6 inches wide.
  const QRegularExpressionMatch width =
      QRegularExpression(QStringLiteral("width=\"([0-9.]+)mm\"")).match(svgText);
  ASSERT_TRUE(width.hasMatch());
  // 6 inches x 25.4 = 152.4 mm; the tolerance leaves room for rounding.
  EXPECT_NEAR(width.captured(1).toDouble(), 152.4, 1.0);

  const QString pdf = QString::fromStdString((dir / "frame.pdf").string());
  ASSERT_TRUE(window->exportPictureTo(pdf));
  // pdftoppm appends .png to the output name itself, so pdfPng carries no ending here and gets one
  // when the image is read.
  const std::string svgPng = (dir / "svg.png").string(), pdfPng = (dir / "pdf").string();
  EXPECT_EQ(std::system(("rsvg-convert '" + svg.toStdString() + "' -o '" + svgPng + "'").c_str()),
            0);
  EXPECT_EQ(
      std::system(
          ("pdftoppm -png -r 72 -singlefile '" + pdf.toStdString() + "' '" + pdfPng + "'").c_str()),
      0);
  // 6 inches wide at 72 dots per inch, as high as the view's proportions give.
  EXPECT_EQ(QImage(QString::fromStdString(pdfPng + ".png")).size(), QSize(432, 177));
}

TEST_F(FFTLPCPicture, ANameWithoutAPictureTypeIsRefusedInAnAlert) {
  openDocument();
  FFTLPCController* window = openFFTLPC(4);
  ASSERT_NE(window, nullptr);
  TempDir dir;
  EXPECT_FALSE(window->exportPictureTo(QString::fromStdString((dir / "frame.jpg").string())));
  QMessageBox* box = nullptr;
  // The alert does not block exportPictureTo, which has already returned false, so the test waits
  // for the box to become the active modal window.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr;
  }));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Error in exporting the picture"));
  EXPECT_TRUE(box->text().contains(QStringLiteral("written as PNG, SVG or PDF")))
      << box->text().toStdString();
  box->accept();
  EXPECT_FALSE(std::filesystem::exists(dir / "frame.jpg"));
}

} // namespace
