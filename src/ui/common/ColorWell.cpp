/*
 * Draws the held colour as a plain pixmap icon, redrawn whenever the colour or the button's size
 * changes. A click opens a dialog that does not block, and an accepted choice is stored and drawn
 * before the signal goes out.
 */
#include "ColorWell.h"

#include "ui/qtcanvas/QtCanvas.h"

#include <QColorDialog>
#include <QPixmap>

namespace {

// The colour fills the button but for this margin, where the button shows itself.
constexpr int kMargin = 4;

RGBAColor fromQColor(const QColor& color) {
  return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

} // namespace

ColorWell::ColorWell(QWidget* parent) : QToolButton(parent) {
  connect(this, &QToolButton::clicked, this, &ColorWell::pick);
  showColor();
}

void ColorWell::setColor(const RGBAColor& color) {
  m_color = color;
  showColor();
}

void ColorWell::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  showColor();
}

void ColorWell::showColor() {
  // At least one pixel each way keeps the pixmap valid: a button 6 wide would otherwise give 6 - 8
  // = -2.
  const QSize size(std::max(1, width() - 2 * kMargin), std::max(1, height() - 2 * kMargin));
  QPixmap swatch(size);
  swatch.fill(QtCanvas::toQColor(m_color));
  setIconSize(size);
  setIcon(QIcon(swatch));
}

void ColorWell::pick() {
  auto* dialog = new QColorDialog(QtCanvas::toQColor(m_color), window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QColorDialog::DontUseNativeDialog);
  // Cancelling the dialog does not emit colorSelected, so the old colour stays.
  connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
    setColor(fromQColor(chosen));
    emit colorPicked(m_color);
  });
  dialog->open();
}
