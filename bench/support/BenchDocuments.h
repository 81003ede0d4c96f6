#pragma once

#include "document/MyDocument.h"

// A table of `seconds` of the built-in values with a moving pitch and first formant, so that
// periods and coefficients change from frame to frame; `highRate` shows b7f (22050 Hz).
MyDocument movingVowelDocument(double seconds, bool highRate);
