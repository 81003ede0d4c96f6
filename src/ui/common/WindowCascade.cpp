#include "WindowCascade.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// How many steps a cascade of windows opening at `window`'s place may take on its screen.
int fittingSteps(const QWidget& window) {
  int fitting = kCascadeWindows - 1;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    const QRect opening = window.frameGeometry();
    // Down to the bottom edge; sideways as long as the title bar's start stays in view.
    const auto fits = [&](int step) {
      const QRect moved = opening.translated(step * kCascadeStep, step * kCascadeStep);
      return moved.bottom() <= available.bottom() && available.contains(moved.topLeft());
    };
    while (fitting > 0 && !fits(fitting))
      --fitting;
  }
  return fitting;
}

} // namespace

QPoint cascadeOffset(const QWidget& window, int index) {
  const int steps = index % (fittingSteps(window) + 1);
  return QPoint(kCascadeStep, kCascadeStep) * steps;
}

void cascadeOver(QWidget& window, const QList<QWidget*>& open) {
  const QPoint opening = window.pos();
  const auto taken = [&](QPoint place) {
    for (const QWidget* other : open)
      if (other && other != &window && other->isVisible() &&
          (other->pos() - place).manhattanLength() < kCascadeStep)
        return true;
    return false;
  };
  for (int index = 0; index < kCascadeWindows; ++index) {
    const QPoint place = opening + cascadeOffset(window, index);
    if (!taken(place)) {
      window.move(place);
      return;
    }
  }
}
