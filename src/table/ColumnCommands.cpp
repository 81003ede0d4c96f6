/*
 * Inserts and removes frame columns by building a whole new table beside the old one and then
 * swapping it in. Both commands turn the selection into cut points among the frames after the
 * header, save the undo step, and copy the kept frames through a GridTable, which gives them new
 * times without gaps. install() then replaces the table and brings channel 0's frame count and
 * length into line with it.
 */
#include "ColumnCommands.h"

#include "FrameGrid.h"
#include "Selection.h"
#include "document/VeltranoError.h"

#include <algorithm>

TableUpdate ColumnCommands::install(FrameTable table) {
  Channels& channel = m_document.getChannel(kCurrentChannel);
  const std::int32_t interval = channel.updateIntervalMS();
  // Counted before the table is moved away below, and without the header frame.
  const auto count = static_cast<std::int32_t>(table.size() - 1);
  m_document.installFrameTable(std::move(table));
  channel.m_nColumnNum = count;
  // The length follows from the grid: 12 frames of 10 ms give 120 ms.
  channel.m_dLengthMS = static_cast<double>(interval) * count;
  m_document.updateChangeCount(MyDocument::Change::Done);
  return {.view = TableUpdate::View::Columns, .synthesize = true};
}

TableUpdate ColumnCommands::modifyColumns(const std::vector<int>& selectedColumns) {
  const std::optional<IndexSpan> selection = selectedSpan(selectedColumns);
  const std::int32_t location = m_document._nindexModifyColumn;
  Channels& channel = m_document.getChannel(kCurrentChannel);
  const std::int32_t interval = channel.updateIntervalMS();
  // Whole intervals only: 25 ms at an interval of 10 ms inserts 2 frames, and a negative duration
  // inserts none.
  const std::int64_t inserted = std::max(m_document._nDurationModifyColumn / interval, 0);
  // A command that inserts nothing is no edit: no undo step, no change mark.
  if ((location == kAfterSelection && !selection) || inserted == 0) return {};

  const FrameSpan old = framesAfterHeader(m_document._dataTableDictionary);
  // This can throw, so it comes before saveUndo; a refused insertion then leaves no undo step
  // behind.
  checkGridFits(static_cast<std::int64_t>(old.size()) + inserted, interval);
  m_document.saveUndo();

  // The split is the number of old frames that stay before the new ones. It starts at the end of
  // the table, which also serves any location other than the two tested below. With column 3 as
  // the lowest selected one it becomes 3, so frames 1 to 3 stay in front; the header column is
  // treated as column 1.
  std::size_t split = old.size();
  if (location == kAtBeginning) split = 0;
  if (location == kAfterSelection)
    split =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(selection->first, 1)), old.size());

  const FrameTable& table = m_document._dataTableDictionary;
  const std::int32_t middle = old.first + static_cast<std::int32_t>(split);
  return install(buildAside([&] {
    GridTable grid(headerRowsOf(table, channel.m_Parameters), interval,
                   old.size() + static_cast<std::size_t>(inserted));
    grid.addCopies(table, old.first, middle);
    grid.addNew(channel.m_Parameters, static_cast<std::size_t>(inserted));
    grid.addCopies(table, middle, old.end);
    return grid.take();
  }));
}

TableUpdate ColumnCommands::_editRemoveColumns(const std::vector<int>& selectedColumns) {
  const std::optional<IndexSpan> selection = selectedSpan(selectedColumns);
  if (!selection)
    throw VeltranoError("No Column Selected", "Select a colum or a range of clumns first.");
  m_document.saveUndo();

  const FrameTable& table = m_document._dataTableDictionary;
  const FrameSpan old = framesAfterHeader(table);
  // Columns c ... last are frames c ... last, at indexes c - 1 ... last - 1 of `old`.
  const auto keptBefore = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(selection->first, 1) - 1), old.size());
  // With columns 3 to 5 selected out of 10 frames, keptBefore is 2 and keptFrom is 5, so 2 + 10 -
  // 5 = 7 frames remain. The lower bound keeps the second copy from starting inside the first,
  // which would duplicate frames.
  const auto keptFrom = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(selection->last, 0)), keptBefore, old.size());

  Channels& channel = m_document.getChannel(kCurrentChannel);
  const std::int32_t interval = channel.updateIntervalMS();
  return install(buildAside([&] {
    GridTable grid(headerRowsOf(table, channel.m_Parameters), interval,
                   keptBefore + old.size() - keptFrom);
    grid.addCopies(table, old.first, old.first + static_cast<std::int32_t>(keptBefore));
    grid.addCopies(table, old.first + static_cast<std::int32_t>(keptFrom), old.end);
    return grid.take();
  }));
}
