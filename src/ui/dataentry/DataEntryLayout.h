#pragma once

// Where the graphical data-entry window puts its drawing views and controls. Boxes are in the
// window's coordinates with y growing upward: x from the left edge, y from the bottom edge up
// to the box's lower side. All arithmetic is on integers and truncates toward zero.

struct WindowBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const WindowBox&) const = default;
};

// The three drawing views, from the bottom of the window up.
enum class DrawingViewRow { F0, Formants, Amplitudes };

// The thirteen parameter choosers, in the order of their handlers.
enum class Chooser { F0, F1, F2, F3, F4, F5, AV, APV, A1F, A2F, A3F, A4F, A5F };
inline constexpr int kChooserCount = 13;
// The colour wells: entry 0 for F0, entries 1 ... 5 for F1 ... F5.
inline constexpr int kColorWellCount = 6;

// The view's box in a window of `width` x `height`: all start at x = 100 and end 5 short of
// the right edge; F0 takes the lowest quarter of the height less 26, the formants the middle
// half, the amplitudes the top quarter.
WindowBox drawingViewBox(DrawingViewRow row, int width, int height);

// The chooser's and the colour well's 45 x 25 boxes in a window `height` high: the F choosers
// beside the F0 and formant views with their wells to their right, the amplitude choosers in
// two columns beside the amplitude view.
WindowBox chooserBox(Chooser chooser, int height);
WindowBox colorWellBox(int entry, int height);

// The trace window's enter-all-data button and display-mode check box, 90 x 25 each, in a
// window `height` high: stacked just above the F0 chooser and its well, so that they stay clear
// of them and below the F1 chooser at every height from the opening one up (at the opening
// height of 400 they sit 73 and 99 above the bottom edge).
WindowBox enterAllDataBox(int height);
WindowBox viewOldDataBox(int height);

// The scroll bar over the views' time range, 90 x 16 in the left column at the bottom edge,
// below the F0 chooser.
WindowBox timeScrollBarBox();
