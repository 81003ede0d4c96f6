#pragma once

#include "FrameColumns.h"
#include "document/MyDocument.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One stroke of the mouse over a drawing view, as one undo step of the frame table: pressing
// records the step, each pointer sample sets the stroke's parameters in the one frame under
// it, releasing limits the rows it was told to. Each write finds its cells by their place in the
// table as it is at that moment and changes nothing else, so whatever else changed the table
// meanwhile (a typed value, frames added or removed, an interpolation, an undo) stays as it is
// wherever the stroke did not draw.
class DrawingStroke {
public:
  // The press: records the undo step. `parameters` are the rows the stroke draws; the release
  // limits the cells of `limitedRows` in the frames it drew to their range.
  DrawingStroke(MyDocument& document, std::vector<std::int32_t> parameters,
                std::vector<std::int32_t> limitedRows = {});

  // Sets the stroke's parameters in frame `frame` (1 ... N, in time order) to `value`, as the
  // pointer gave it (not clamped), value and shown text together. A frame outside 1 ... N
  // writes nothing.
  void draw(std::int32_t frame, std::int32_t value);

  // The release: limits the cells of the rows it was told to in the frames it drew (a stroke
  // that drew nothing changes nothing). Returns how many cells the limits changed.
  std::size_t finish();

private:
  MyDocument& m_document;
  std::vector<std::int32_t> m_parameters;
  std::vector<std::int32_t> m_limitedRows;
  FrameColumns m_columns;
  std::vector<std::int32_t> m_drawnFrames; // rising, each once
};
