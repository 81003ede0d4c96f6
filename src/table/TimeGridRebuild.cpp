#include "TimeGridRebuild.h"

#include "FrameGrid.h"

#include <cmath>
#include <limits>

namespace {

// A frame copied onto the new grid: all fields, the text showing the value.
void carryOver(const Frame& source, Frame& target) {
  target = source;
  for (ImageAndTextCell& cell : target)
    cell.setInttoStringValue(cell._nValue);
}

// Lengths that name no time (negative, not a number) count as 0 ms.
double usableLength(double lengthMS) {
  return std::isfinite(lengthMS) && lengthMS > 0.0 ? lengthMS : 0.0;
}

} // namespace

TableUpdate TimeGridRebuild::saveoptionsFile() {
  m_document.saveUndo();
  if (m_document.m_nNewUpdateIntervalMS < 1) m_document.m_nNewUpdateIntervalMS = 10;
  const std::int32_t interval = m_document.m_nNewUpdateIntervalMS;
  const double length = usableLength(m_document.m_dNewLengthMS);
  const double wholeLength = std::trunc(length);
  if (wholeLength > std::numeric_limits<std::int32_t>::max())
    throw VeltranoError("Memory Error", "Unable to allocate memory");
  const std::int64_t frames = static_cast<std::int64_t>(wholeLength) / interval;
  checkGridFits(frames, interval);

  Channels& channel = m_document.getChannel(kCurrentChannel);
  FrameTable& old = m_document._dataTableDictionary;
  FrameTable table = buildAside([&] {
    FrameTable grid = gridTable(
        headerFrameOf(old, channel.m_Parameters),
        std::vector<Frame>(static_cast<std::size_t>(frames), newFrame(channel.m_Parameters)),
        interval);
    if (old.size() < grid.size()) {
      for (const auto& [key, frame] : old) {
        const std::optional<std::int64_t> time = frameTime(key);
        if (!time || *time < 1) continue;
        if (Frame* target = latestFrameAtOrBefore(grid, *time)) carryOver(frame, *target);
      }
    } else {
      for (auto& [key, frame] : grid) {
        const std::optional<std::int64_t> time = frameTime(key);
        if (!time || *time < 1) continue;
        if (const Frame* source = latestFrameAtOrBefore(old, *time)) carryOver(*source, frame);
      }
    }
    return grid;
  });

  m_document.installFrameTable(std::move(table));
  channel.m_dSampleRate = m_document.m_dNewSampleRate;
  channel.m_dLengthMS = length;
  channel.m_nUpdateIntervalMS = interval;
  channel.m_nColumnNum = static_cast<std::int32_t>(frames);
  channel.m_dwFileLength = channel.m_dSampleRate * channel.m_dLengthMS / 1000.0;
  m_document.updateChangeCount(MyDocument::Change::Done);
  return {.view = TableUpdate::View::Columns, .closeDataEntryWindows = true, .synthesizeNow = true};
}
