#include "TimeGridRebuild.h"

#include "FrameGrid.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Lengths that name no time (negative, not a number) count as 0 ms.
double usableLength(double lengthMS) {
  return std::isfinite(lengthMS) && lengthMS > 0.0 ? lengthMS : 0.0;
}

// New frames between the old ones that received none take the old frame at or before their time
// (the first old frame before it), so that a finer grid sounds as the old table did; frames past
// the old table's end stay fresh unless `copyPastTheEnd` (then they take its last frame).
void fillBetweenOldFrames(const FrameTable& old, const FrameTable& grid,
                          std::vector<std::optional<std::int32_t>>& sources, bool copyPastTheEnd) {
  const FrameSpan oldFrames = framesAfterHeader(old);
  if (oldFrames.size() == 0) return;
  const std::int64_t oldEnd = old.time(oldFrames.end - 1);
  for (std::int32_t frame = 0; frame < grid.size(); ++frame) {
    if (sources[frame] || grid.time(frame) < 1 || (grid.time(frame) > oldEnd && !copyPastTheEnd))
      continue;
    sources[frame] = latestFrameAtOrBefore(old, grid.time(frame)).value_or(oldFrames.first);
  }
}

} // namespace

TableUpdate TimeGridRebuild::saveoptionsFile() {
  return rebuild(false);
}

TableUpdate TimeGridRebuild::layOutCopyingTheLastFrame() {
  return rebuild(true);
}

TableUpdate TimeGridRebuild::rebuild(bool copyPastTheEnd) {
  m_document.saveUndo();
  if (m_document.m_nNewUpdateIntervalMS < 1) m_document.m_nNewUpdateIntervalMS = 10;
  const std::int32_t interval = m_document.m_nNewUpdateIntervalMS;
  const double length = usableLength(m_document.m_dNewLengthMS);
  const double wholeLength = std::trunc(length);
  if (wholeLength > std::numeric_limits<std::int32_t>::max()) throw memoryError();
  const std::int64_t frames = static_cast<std::int64_t>(wholeLength) / interval;
  checkGridFits(frames, interval);

  Channels& channel = m_document.getChannel(kCurrentChannel);
  const FrameTable& old = m_document._dataTableDictionary;
  FrameTable table = buildAside([&] {
    GridTable layout(headerRowsOf(old, channel.m_Parameters), interval,
                     static_cast<std::size_t>(frames));
    layout.addNew(channel.m_Parameters, static_cast<std::size_t>(frames));
    FrameTable grid = layout.take();
    // Each frame of the new grid takes the frame at or before its time on the old one; when
    // the old grid is the finer, its frames are laid on the new one instead.
    std::vector<std::optional<std::int32_t>> sources(static_cast<std::size_t>(grid.size()));
    if (old.size() < grid.size()) {
      for (std::int32_t frame = 0; frame < old.size(); ++frame) {
        if (old.time(frame) < 1) continue;
        if (const std::optional<std::int32_t> target = latestFrameAtOrBefore(grid, old.time(frame)))
          sources[*target] = frame;
      }
      fillBetweenOldFrames(old, grid, sources, copyPastTheEnd);
    } else {
      for (std::int32_t frame = 0; frame < grid.size(); ++frame)
        if (grid.time(frame) >= 1) sources[frame] = latestFrameAtOrBefore(old, grid.time(frame));
    }
    grid.assignCopies(old, sources);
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
