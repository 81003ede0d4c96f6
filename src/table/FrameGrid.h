#pragma once

#include "document/FrameTable.h"
#include "document/ParameterDefinition.h"
#include "document/VeltranoError.h"

#include <cstdint>
#include <new>
#include <vector>

// Building blocks shared by the operations that lay the frame table out anew.

// The frames after the header, in time order.
std::vector<const Frame*> framesAfterHeader(const FrameTable& table);

// The table's header frame, or one made from the definitions when the table has none yet.
Frame headerFrameOf(const FrameTable& table, const ParameterSet& definitions);

// The frame at `timeMs` or else the nearest earlier one; the header never counts. Null when
// there is none down to 1 ms.
Frame* latestFrameAtOrBefore(FrameTable& table, std::int64_t timeMs);

// Throws VeltranoError("Memory Error", ...) unless `frames` frames one `intervalMS` apart keep
// their keys within the 32-bit range that "%d" keys and frame counts have.
void checkGridFits(std::int64_t frames, std::int32_t intervalMS);

// The header under "0" and frame k (from 1) under k * intervalMS; the size must have passed
// checkGridFits.
FrameTable gridTable(const Frame& header, std::vector<Frame> frames, std::int32_t intervalMS);

// Runs `build`, turning a failed allocation into the alert the window shows for it. The
// operations build their new table aside, so the document is untouched when this throws.
template <class Build> auto buildAside(Build&& build) -> decltype(build()) {
  try {
    return build();
  } catch (const std::bad_alloc&) {
    throw VeltranoError("Memory Error", "Unable to allocate memory");
  }
}
