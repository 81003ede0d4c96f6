#pragma once

#include "document/FrameTable.h"
#include "document/ParameterDefinition.h"
#include "document/VeltranoError.h"

#include <cstdint>
#include <new>
#include <optional>

// Building blocks shared by the operations that lay the frame table out anew.

// The frames after the header, in time order: first ... end - 1.
struct FrameSpan {
  std::int32_t first = 0;
  std::int32_t end = 0;

  std::size_t size() const { return static_cast<std::size_t>(end - first); }
};
FrameSpan framesAfterHeader(const FrameTable& table);

// The rows of the table's header frame, or ones made from the definitions when the table has
// none yet.
CellRows headerRowsOf(const FrameTable& table, const ParameterSet& definitions);

// The frame at `timeMs` or else the nearest earlier one; the header never counts. None when
// there is none down to 1 ms.
std::optional<std::int32_t> latestFrameAtOrBefore(const FrameTable& table, std::int64_t timeMs);

// Throws VeltranoError(kMemoryError, ...) unless `frames` frames one `intervalMS` apart keep
// their keys within the 32-bit range that "%d" keys and frame counts have.
void checkGridFits(std::int64_t frames, std::int32_t intervalMS);

// A new table on the grid: the header under 0, then frame k (from 1) at k * intervalMS in the
// order the frames are added. The size must have passed checkGridFits.
class GridTable {
public:
  GridTable(const CellRows& header, std::int32_t intervalMS, std::size_t frames);

  // The next frames: copies of the frames `first` ... `last` - 1 of `source`.
  void addCopies(const FrameTable& source, std::int32_t first, std::int32_t last);
  // The next `count` frames: new ones at the definitions' values.
  void addNew(const ParameterSet& definitions, std::size_t count);

  FrameTable take() { return std::move(m_table); }

private:
  std::int64_t nextTime() { return m_time += m_interval; }

  FrameTable m_table;
  std::int32_t m_interval;
  std::int64_t m_time = 0;
};

// Runs `build`, turning a failed allocation into the alert the window shows for it. The
// operations build their new table aside, so the document is untouched when this throws.
template <class Build> auto buildAside(Build&& build) -> decltype(build()) {
  try {
    return build();
  } catch (const std::bad_alloc&) {
    throw memoryError();
  }
}
