#pragma once

#include <QList>
#include <QPoint>

class QWidget;

// New windows cascade from where they open, kCascadeStep pixels down and right a step, instead
// of covering each other; a cascade starts over at the opening place before a step would take a
// window past the bottom of the screen or the start of its title bar out of sight.
inline constexpr int kCascadeStep = 24;
inline constexpr int kCascadeWindows = 10;

// The offset from `window`'s opening place of the `index`-th window of a cascade on its screen.
QPoint cascadeOffset(const QWidget& window, int index);

// Moves `window` from its opening place one cascade step on for every window of `open` that
// already stands at (or less than a step from) a place of the cascade, so that it covers none
// of them.
void cascadeOver(QWidget& window, const QList<QWidget*>& open);
