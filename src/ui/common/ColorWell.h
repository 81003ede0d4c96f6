#pragma once

#include "document/Colors.h"

#include <QToolButton>

// A button that shows a colour; clicking it opens a colour dialog on its window, and the
// colour chosen there becomes the well's.
class ColorWell : public QToolButton {
  Q_OBJECT

public:
  explicit ColorWell(QWidget* parent = nullptr);

  const RGBAColor& color() const { return m_color; }
  // Shows `color`, without telling anyone.
  void setColor(const RGBAColor& color);

signals:
  // The user chose `color` in the dialog.
  void colorPicked(const RGBAColor& color);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void pick();
  void showColor();

  RGBAColor m_color = RGBAColor::black();
};
