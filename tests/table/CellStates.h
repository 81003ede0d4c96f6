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
  for (const auto& [key, frame] : document._dataTableDictionary)
    for (int p = 0; p < kParameterCount; ++p)
      cells.emplace_back(key, p, frame[p]._nValue, frame[p].text, frame[p]._bAnchor);
  return cells;
}
