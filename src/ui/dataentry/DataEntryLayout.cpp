/*
 * Divides a data-entry window's height among its drawing views and places the controls beside
 * them, by integer arithmetic on the window's size alone, with no state kept. Boxes build on one
 * another: a well takes its chooser's height, and the two wide controls stack up from the F0
 * chooser, so moving that chooser moves them too.
 */
#include "DataEntryLayout.h"

namespace {

constexpr int kViewLeft = 100;
constexpr int kViewRightMargin = 5;
constexpr int kViewBottom = 5;
// The window's height less this is the height the layout divides.
constexpr int kHeightTaken = 26;

constexpr int kControlWidth = 45;
constexpr int kControlHeight = 25;
constexpr int kFirstColumn = 5;
constexpr int kSecondColumn = 50;
constexpr int kWideControlWidth = 90; // both columns
constexpr int kScrollBarHeight = 16;

int dividedHeight(int height) {
  return height - kHeightTaken;
}

WindowBox control(int x, int y) {
  return {x, y, kControlWidth, kControlHeight};
}

// The height at which formant chooser k (1 ... 5) sits, climbing through the formant view.
int formantY(int k, int height) {
  // At height 400, h is 374, half is 187 and base is 187 - 93 = 94, so F1 sits at 31 + 94 = 125
  // and F5 at 155 + 94 = 249. Each division truncates by itself; merging them could shift a box by
  // a pixel.
  const int h = dividedHeight(height);
  const int half = (2 * h) / 4;
  const int base = half - (2 * h) / 8;
  return (half * k) / 6 + base;
}

} // namespace

WindowBox drawingViewBox(DrawingViewRow row, int width, int height) {
  const int h = dividedHeight(height);
  const int w = width - kViewLeft - kViewRightMargin;
  switch (row) {
  case DrawingViewRow::F0:
    return {kViewLeft, kViewBottom, w, h / 4};
  case DrawingViewRow::Formants:
    return {kViewLeft, h / 4 + kViewBottom, w, (2 * h) / 4};
  case DrawingViewRow::Amplitudes:
    return {kViewLeft, (2 * h) / 4 + h / 4 + kViewBottom, w, h / 4 - kViewBottom};
  }
  return {};
}

WindowBox chooserBox(Chooser chooser, int height) {
  const int h = dividedHeight(height);
  switch (chooser) {
  case Chooser::F0:
    return control(kFirstColumn, h / 8);
  case Chooser::F1:
  case Chooser::F2:
  case Chooser::F3:
  case Chooser::F4:
  case Chooser::F5:
    // F1 ... F5 have the values 1 ... 5 in the enumeration, which serve directly as k.
    return control(kFirstColumn, formantY(static_cast<int>(chooser), height));
  case Chooser::AV:
    return control(kFirstColumn, h - 21);
  case Chooser::APV:
    return control(kSecondColumn, h - 21);
  case Chooser::A1F:
    return control(kFirstColumn, h - 42);
  case Chooser::A2F:
    return control(kFirstColumn, h - 63);
  case Chooser::A3F:
    return control(kFirstColumn, h - 84);
  case Chooser::A4F:
    return control(kSecondColumn, h - 63);
  case Chooser::A5F:
    return control(kSecondColumn, h - 84);
  }
  return {};
}

WindowBox colorWellBox(int entry, int height) {
  // The cast relies on entries 0 ... 5 matching F0 ... F5 at the start of the enumeration; only
  // the height is taken from the chooser.
  const WindowBox chooser = chooserBox(static_cast<Chooser>(entry), height);
  return control(kSecondColumn, chooser.y);
}

WindowBox viewOldDataBox(int height) {
  return {kFirstColumn, chooserBox(Chooser::F0, height).y + kControlHeight + 2, kWideControlWidth,
          kControlHeight};
}

WindowBox enterAllDataBox(int height) {
  return {kFirstColumn, viewOldDataBox(height).y + kControlHeight + 1, kWideControlWidth,
          kControlHeight};
}

WindowBox timeScrollBarBox() {
  return {kFirstColumn, kViewBottom, kWideControlWidth, kScrollBarHeight};
}
