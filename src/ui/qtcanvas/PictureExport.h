#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

// Writes what a window's view draws to a picture file, by the file's extension: PNG (the
// pixels as the screen shows them), SVG or PDF (Qt's own painters over the same canvas calls).

enum class PictureFormat { Png, Svg, Pdf };

// The format a file name asks for (.png, .svg, .pdf in any case); nothing for another name.
std::optional<PictureFormat> pictureFormatOf(const QString& path);

// The physical size a picture is printed at, as the analysis settings keep it.
struct PrintSize {
  double width = 0.0;  // in inches or cm
  double height = 0.0; // in inches or cm
  bool inches = true;
};

// Draws `draw` over `pixels` into the file at `path`. A PDF page (and an SVG's stated size) is
// the drawing fitted into `print` with its proportions kept, when given; otherwise the pixel
// size at 96 dots per inch. Returns the reason when the file cannot be written or the name has no
// picture format, else an empty text.
// `paint` draws the picture on the painter it is given, in the window's pixels.
QString exportPicture(const QString& path, QSize pixels, std::optional<PrintSize> print,
                      const std::function<void(QPainter&)>& paint);

// The picture of `widgets` (views and strips of one window) as the window shows them: the box
// around them all, each drawn at its place with what it holds.
QString exportWidgets(const QString& path, const std::vector<QWidget*>& widgets,
                      std::optional<PrintSize> print);
