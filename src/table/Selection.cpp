/*
 * Reduces a selection in any order to its lowest and highest index: {7, 2, 4} gives 2 ... 7.
 */
#include "Selection.h"

#include <algorithm>

std::optional<IndexSpan> selectedSpan(const std::vector<int>& selectedIndexes) {
  if (selectedIndexes.empty()) return std::nullopt;
  const auto [low, high] = std::minmax_element(selectedIndexes.begin(), selectedIndexes.end());
  return IndexSpan{*low, *high};
}
