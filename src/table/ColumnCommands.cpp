#include "ColumnCommands.h"

#include "FrameGrid.h"
#include "Selection.h"
#include "document/VeltranoError.h"

#include <algorithm>

namespace {

void appendFrames(std::vector<Frame>& frames, const std::vector<const Frame*>& from,
                  std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i)
    frames.push_back(*from[i]);
}

} // namespace

TableUpdate ColumnCommands::install(const Frame& header, std::vector<Frame> frames) {
  Channels& channel = m_document.getChannel(kCurrentChannel);
  const std::int32_t interval = channel.updateIntervalMS();
  FrameTable table = buildAside([&] { return gridTable(header, std::move(frames), interval); });
  const auto count = static_cast<std::int32_t>(table.size() - 1);
  m_document.installFrameTable(std::move(table));
  channel.m_nColumnNum = count;
  channel.m_dLengthMS = static_cast<double>(interval) * count;
  m_document.updateChangeCount(MyDocument::Change::Done);
  return {.view = TableUpdate::View::Columns, .synthesize = true};
}

TableUpdate ColumnCommands::modifyColumns(const std::vector<int>& selectedColumns) {
  const std::optional<IndexSpan> selection = selectedSpan(selectedColumns);
  const std::int32_t location = m_document._nindexModifyColumn;
  Channels& channel = m_document.getChannel(kCurrentChannel);
  const std::int32_t interval = channel.updateIntervalMS();
  const std::int64_t inserted = std::max(m_document._nDurationModifyColumn / interval, 0);
  // A command that inserts nothing is no edit: no snapshot, no change mark.
  if ((location == kAfterSelection && !selection) || inserted == 0) return {};

  const std::vector<const Frame*> old = framesAfterHeader(m_document._dataTableDictionary);
  checkGridFits(static_cast<std::int64_t>(old.size()) + inserted, interval);
  m_document.saveUndo();

  std::size_t split = old.size();
  if (location == kAtBeginning) split = 0;
  if (location == kAfterSelection)
    split =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(selection->first, 1)), old.size());

  return install(headerFrameOf(m_document._dataTableDictionary, channel.m_Parameters),
                 buildAside([&] {
                   std::vector<Frame> frames;
                   frames.reserve(old.size() + static_cast<std::size_t>(inserted));
                   appendFrames(frames, old, 0, split);
                   frames.insert(frames.end(), static_cast<std::size_t>(inserted),
                                 newFrame(channel.m_Parameters));
                   appendFrames(frames, old, split, old.size());
                   return frames;
                 }));
}

TableUpdate ColumnCommands::_editRemoveColumns(const std::vector<int>& selectedColumns) {
  const std::optional<IndexSpan> selection = selectedSpan(selectedColumns);
  if (!selection)
    throw VeltranoError("No Column Selected", "Select a colum or a range of clumns first.");
  m_document.saveUndo();

  const std::vector<const Frame*> old = framesAfterHeader(m_document._dataTableDictionary);
  // Columns c ... last are frames c ... last, at indexes c - 1 ... last - 1 of `old`.
  const auto keptBefore = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(selection->first, 1) - 1), old.size());
  const auto keptFrom = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(selection->last, 0)), keptBefore, old.size());

  const Channels& channel = m_document.getChannel(kCurrentChannel);
  return install(headerFrameOf(m_document._dataTableDictionary, channel.m_Parameters),
                 buildAside([&] {
                   std::vector<Frame> frames;
                   frames.reserve(keptBefore + old.size() - keptFrom);
                   appendFrames(frames, old, 0, keptBefore);
                   appendFrames(frames, old, keptFrom, old.size());
                   return frames;
                 }));
}
