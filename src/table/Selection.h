#pragma once

#include <optional>
#include <vector>

// The lowest and the highest index of a selection; everything between counts as selected.
struct IndexSpan {
  int first = 0;
  int last = 0;
};

// Empty when nothing is selected.
std::optional<IndexSpan> selectedSpan(const std::vector<int>& selectedIndexes);
