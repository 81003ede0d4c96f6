#pragma once

#include "document/Colors.h"

// Where the spectrogram-and-pitch window places its two views, from the window's frame: with
// t = trunc(frame height - 26) cut into integer quarters, the pitch strip takes the lowest
// quarter and the spectrogram the three above it, both 5 units in from the left, right and
// bottom edges. A frame too small for the margins gives views of no size, never negative ones.
struct ViewFrame {
  int x = 0;
  int y = 0; // from the bottom edge of the window's content, upward
  int width = 0;
  int height = 0;

  // The top edge counted downward from the top of a content `contentHeight` high.
  int top(int contentHeight) const { return contentHeight - y - height; }

  bool operator==(const ViewFrame&) const = default;
};

ViewFrame pitchViewFrame(double frameWidth, double frameHeight);
ViewFrame spectrogramViewFrame(double frameWidth, double frameHeight);

// A view's drawing rectangle {0, 0, height, width}, its sizes held within 16 bits.
Rect viewBounds(int width, int height);
