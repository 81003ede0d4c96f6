/*
 * Draws a picture through a caller's paint function into a PNG, SVG or PDF file. The name's
 * extension picks the format, and one scale, inches per window pixel, sets the physical size of
 * the two vector formats; PNG ignores it. The paint function works in window pixels throughout,
 * and exportWidgets() supplies one that draws several widgets into their common box.
 */
#include "PictureExport.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QWidget>
#include <algorithm>

namespace {

constexpr double kScreenDotsPerInch = 96.0;
constexpr double kCentimetresPerInch = 2.54;

// Inches a window pixel takes in the picture: the drawing fitted into the print size with its
// proportions kept, or the pixels at screen resolution.
double inchesPerPixel(QSize pixels, std::optional<PrintSize> print) {
  // The smaller ratio wins, so the picture fits both ways: 600 x 300 pixels in 6 x 4 inches give
  // min(0.01, 0.0133) = 0.01, a picture of 6 x 3 inches. Sizes in centimetres are divided by 2.54
  // first. A width or height of 0 falls back to screen resolution.
  if (print && print->width > 0.0 && print->height > 0.0) {
    const double perInch = print->inches ? 1.0 : kCentimetresPerInch;
    return std::min(print->width / perInch / pixels.width(),
                    print->height / perInch / pixels.height());
  }
  return 1.0 / kScreenDotsPerInch;
}

// The PDF's own resolution: fine enough that the scale to it is exact in effect.
constexpr int kPdfDotsPerInch = 1200;

} // namespace

std::optional<PictureFormat> pictureFormatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) return PictureFormat::Png;
  if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
  if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
  return std::nullopt;
}

QString exportPicture(const QString& path, QSize pixels, std::optional<PrintSize> print,
                      const std::function<void(QPainter&)>& paint) {
  const std::optional<PictureFormat> format = pictureFormatOf(path);
  if (!format)
    return QObject::tr("%1: a picture is written as PNG, SVG or PDF; end its name in .png, "
                       ".svg or .pdf")
        .arg(path);
  // This check also keeps inchesPerPixel() from dividing by a zero width or height.
  if (pixels.isEmpty()) return QObject::tr("%1: the window shows nothing to draw").arg(path);
  const double inches = inchesPerPixel(pixels, print);
  switch (*format) {
  case PictureFormat::Png: {
    // The screen's own format, so that text is smoothed as the window smooths it.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the image is saved.
      QPainter painter(&image);
      paint(painter);
    }
    if (!image.save(path, "PNG"))
      return QObject::tr("%1: the picture could not be written").arg(path);
    return {};
  }
  case PictureFormat::Svg: {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(pixels);
    svg.setViewBox(QRect(QPoint(0, 0), pixels));
    // The resolution is in whole dots per inch, rounded: 0.01 inches per pixel give 100, and 600
    // pixels then state 6 inches.
    svg.setResolution(static_cast<int>(1.0 / inches + 0.5));
    QPainter painter;
    if (!painter.begin(&svg)) return QObject::tr("%1: the picture could not be written").arg(path);
    paint(painter);
    painter.end();
    return {};
  }
  case PictureFormat::Pdf: {
    QPdfWriter pdf(path);
    pdf.setPageSize(
        QPageSize(QSizeF(pixels.width() * inches, pixels.height() * inches), QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(kPdfDotsPerInch);
    QPainter painter;
    if (!painter.begin(&pdf)) return QObject::tr("%1: the picture could not be written").arg(path);
    // Maps window pixels to page dots: at 0.01 inches per pixel the factor is 12, so 600 pixels
    // fill 7200 dots, the 6 inches of the page.
    painter.scale(kPdfDotsPerInch * inches, kPdfDotsPerInch * inches);
    paint(painter);
    painter.end();
    return {};
  }
  }
  return {};
}

QString exportWidgets(const QString& path, const std::vector<QWidget*>& widgets,
                      std::optional<PrintSize> print) {
  // geometry() is relative to the parent, so the widgets must share one. Boxes at (10, 20) of 100
  // x 50 and (10, 70) of 100 x 30 unite to 100 x 80, and the second is drawn at (0, 50). An empty
  // list leaves the box empty, which exportPicture() refuses.
  QRect shown;
  for (const QWidget* widget : widgets)
    shown = shown.united(widget->geometry());
  return exportPicture(path, shown.size(), print, [&](QPainter& painter) {
    for (QWidget* widget : widgets)
      widget->render(&painter, widget->pos() - shown.topLeft(), QRegion(), QWidget::DrawChildren);
  });
}
