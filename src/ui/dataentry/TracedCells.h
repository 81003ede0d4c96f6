#pragma once

#include <cstdint>
#include <set>
#include <utility>

// The cells traced or entered in a trace-over-model window since its display mode was last
// set: what its views show when they show only the window's own values. Cells are kept by
// their place (frame 1 ... N, parameter row), so that the values shown are the table's as it
// is, after an undo as after an edit.
class TracedCells {
public:
  void mark(std::int32_t frame, std::int32_t parameter) { m_cells.emplace(frame, parameter); }
  bool contains(std::int32_t frame, std::int32_t parameter) const {
    return m_cells.contains({frame, parameter});
  }
  void clear() { m_cells.clear(); }

private:
  std::set<std::pair<std::int32_t, std::int32_t>> m_cells;
};
