#pragma once

#include "document/Colors.h"

class TextCanvas;

// What every view and strip of a data-entry window draws first: its `width` x `height` box
// (px, kept within the canvas's coordinates) white with a black outline. Returns the box.
Rect drawBlankView(TextCanvas& canvas, int width, int height);
