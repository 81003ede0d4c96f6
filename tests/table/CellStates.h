#pragma once

#include "document/MyDocument.h"

#include <string>
#include <tuple>
#include <vector>

// Every cell of the frame table, the header's included, as (key, parameter, value, shown text,
// anchor): two tables with equal states show and synthesize alike.
using CellState = std::tuple<std::string, int, int, std::string, int>;

inline std::vector<CellState> cellStates(const MyDocument& document) {
  std::vector<CellState> cells;
  const FrameTable& table = document._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame)
    for (int p = 0; p < kParameterCount; ++p) {
      const ImageAndTextCell cell = table.cell({frame, p});
      cells.emplace_back(table.key(frame), p, cell._nValue, cell.text, cell._bAnchor);
    }
  return cells;
}
