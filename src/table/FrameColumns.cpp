#include "FrameColumns.h"

#include "FrameGrid.h"

#include <utility>

FrameColumns::FrameColumns(const MyDocument& document) {
  refresh(document);
}

bool FrameColumns::isCurrent(const MyDocument& document) const {
  return m_built && m_generation == document.tableGeneration();
}

bool FrameColumns::refresh(const MyDocument& document) {
  if (isCurrent(document)) return false;
  m_times.clear();
  m_times.reserve(document._dataTableDictionary.size());
  for (const auto& entry : document._dataTableDictionary)
    if (const std::optional<std::int64_t> time = frameTime(entry.first)) m_times.push_back(*time);
  m_generation = document.tableGeneration();
  m_built = true;
  return true;
}

const Frame* FrameColumns::frame(const MyDocument& document, std::int32_t column) const {
  if (!isCurrent(document) || column < 0 || column >= count()) return nullptr;
  const auto found = document._dataTableDictionary.find(frameKey(m_times[column]));
  return found == document._dataTableDictionary.end() ? nullptr : &found->second;
}

Frame* FrameColumns::frame(MyDocument& document, std::int32_t column) const {
  return const_cast<Frame*>(frame(std::as_const(document), column));
}

const ImageAndTextCell* FrameColumns::cell(const MyDocument& document, CellAddress address) const {
  const Frame* f = frame(document, address.frame);
  if (!f || address.parameter < 0 || address.parameter >= kParameterCount) return nullptr;
  return &(*f)[address.parameter];
}

ImageAndTextCell* FrameColumns::cell(MyDocument& document, CellAddress address) const {
  return const_cast<ImageAndTextCell*>(cell(std::as_const(document), address));
}
