#pragma once

#include "document/MyDocument.h"

#include <cstddef>
#include <span>

// The copy synthesis of `model` (the document's model as the analyses take it, at `rate` Hz)
// into the document's table, with its analysis settings and its frames and interval, as
// `copy-synthesis` makes it; `threads` bounds the pitch track's workers (0 = every core).
// Returns the samples the final synthesis clipped.
std::size_t copySynthesizeModel(MyDocument& document, std::span<const float> model, double rate,
                                bool refine, int threads);
