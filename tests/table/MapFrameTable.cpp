/*
 * Keeps a frame table as an ordered map from the decimal text of a time in ms to a frame with one
 * cell per parameter, key "0" being the header. build(), restore() and revert() fill it from the
 * document, a saved table or the file data; edits reach cells by their position in key order, and
 * changes of the column count put the frames on a fresh grid of times. The document is passed as
 * const and supplies definitions and settings. snapshot() writes the table as text and needs keys
 * that match the channel's interval and column count.
 */
#include "MapFrameTable.h"

#include "document/IntegerText.h"
#include "document/StkText.h"
#include "document/TextPieces.h"
#include "document/VeltranoError.h"
#include "table/Selection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>

namespace {

// Accepts the canonical decimal form alone: "010", "-0", "+5" and numbers beyond 64 bits give
// nullopt. Two different keys therefore cannot stand for the same time, which keeps MapKeyOrder
// from treating them as equal.
std::optional<std::int64_t> timeOf(std::string_view key) {
  const std::string_view digits = key.starts_with('-') ? key.substr(1) : key;
  if (digits.empty() || (digits[0] == '0' && key.size() > 1)) return std::nullopt;
  std::int64_t time = 0;
  const char* end = key.data() + key.size();
  const auto [stop, error] = std::from_chars(key.data(), end, time);
  if (error != std::errc() || stop != end) return std::nullopt;
  return time;
}

std::int32_t intervalOf(const Channels& channel) {
  return channel.m_nUpdateIntervalMS < 1 ? 10 : channel.m_nUpdateIntervalMS;
}

MapCell headerCell(const ParameterDefinition& d) {
  MapCell cell;
  cell._strName = SharedText(d.strName);
  cell._strDefinition = SharedText(d.strDefinition);
  cell._bSelected = d.bSelected;
  cell.text = "0";
  return cell;
}

MapCell frameCell(const ParameterDefinition& d) {
  MapCell cell;
  cell._strName = SharedText(d.strName);
  cell._strDefinition = SharedText(d.strDefinition);
  cell._nDefaultValue = d.nDefaultValue;
  cell._nValue = d.nValue;
  cell._nMinValue = d.nMinValue;
  cell._nMaxValue = d.nMaxValue;
  cell._bSelected = d.bSelected;
  cell._mColor = d.mColor;
  cell.setInttoStringValue(cell._nValue);
  return cell;
}

MapFrame newFrame(const ParameterSet& definitions) {
  MapFrame frame;
  for (int p = 0; p < kParameterCount; ++p)
    frame[p] = frameCell(definitions[p]);
  return frame;
}

// Limits the value to the cell's range, so 95 in a cell of 0 to 87 is stored as 87. With anchoring
// on, the cell becomes an anchor; with it off, an anchor already there stays.
void storeTyped(MapCell& cell, std::int32_t value, const Channels& channel) {
  std::int32_t stored = value;
  if (stored > cell._nMaxValue) stored = cell._nMaxValue;
  if (stored < cell._nMinValue) stored = cell._nMinValue;
  cell._nValue = stored;
  cell.setInttoStringValue(stored);
  if (channel.m_bDoAnchor == 1) cell._bAnchor = 1;
}

} // namespace

// Orders times by number, so "90" comes before "100", which text order would reverse. Keys that
// are not times follow after the times, in text order. Counting columns by their position in the
// map rests on this.
bool MapKeyOrder::operator()(const std::string& a, const std::string& b) const {
  const std::optional<std::int64_t> ta = timeOf(a);
  const std::optional<std::int64_t> tb = timeOf(b);
  if (ta && tb) return *ta < *tb;
  if (ta.has_value() != tb.has_value()) return ta.has_value();
  return a < b;
}

// Lays out the header and m_nColumnNum frames from the channel's definitions. With fromFile set,
// the values come from the channel's data image, the cell colours are reset and the anchors are
// read as well.
void MapFrameTable::build(const MyDocument& doc, bool fromFile) {
  const Channels& channel = doc.getChannel(kCurrentChannel);
  const std::int32_t interval = intervalOf(channel);
  MapFrame header;
  MapFrame frameTemplate = newFrame(channel.m_Parameters);
  for (int p = 0; p < kParameterCount; ++p) {
    header[p] = headerCell(channel.m_Parameters[p]);
    const std::optional<int> group = parameterGroupColour(p);
    const RGBAColor background = group ? doc.m_bgColor[*group] : RGBAColor::white();
    header[p]._nsbgColor = background;
    frameTemplate[p]._nsbgColor = background;
    if (fromFile) frameTemplate[p]._mColor = {};
  }
  frames.clear();
  frames.emplace("0", header);
  for (std::int32_t c = 1; c <= channel.m_nColumnNum; ++c) {
    MapFrame& frame =
        frames.emplace(std::to_string(std::int64_t{c} * interval), frameTemplate).first->second;
    if (!fromFile) continue;
    for (int p = 0; p < kParameterCount; ++p) {
      frame[p]._nValue = channel.m_snppDataImage_Col_Row[c - 1][p];
      frame[p].setInttoStringValue(frame[p]._nValue);
    }
  }
  if (!fromFile) return;

  auto frameAt = [&](std::int64_t f) -> MapFrame* {
    if (f < 0 || f >= channel.m_nColumnNum) return nullptr;
    auto it = frames.find(std::to_string((f + 1) * interval));
    return it == frames.end() ? nullptr : &it->second;
  };
  // Here an anchor is a pair of parameter name and zero-based frame index under the keys "0", "1"
  // and so on. Gaps, entries of another size and parameters that are not selected are skipped.
  if (doc.m_bver50 == 1) {
    for (std::size_t i = 0; i < channel.m_AnchorPositionDict.size(); ++i) {
      auto entry = channel.m_AnchorPositionDict.find(std::to_string(i));
      if (entry == channel.m_AnchorPositionDict.end() || entry->second.size() != 2) continue;
      MapFrame* frame = frameAt(std::stoll(entry->second[1]));
      if (!frame) continue;
      for (MapCell& cell : *frame)
        if (cell._bSelected == 1 && cell._strName == entry->second[0]) cell._bAnchor = 1;
    }
    return;
  }
  // The other layout numbers the selected cells frame by frame. With 4 shown parameters, position
  // 9 means frame index 9 / 4 = 2 and, as 9 % 4 = 1, the second selected cell there.
  const std::int64_t shown = channel.m_nParameterNumber;
  if (shown <= 0) return;
  const std::size_t count = std::min<std::size_t>(
      channel.m_pAnchorPosition.size(),
      static_cast<std::size_t>(std::max<std::int32_t>(channel.m_nNumberofAnchors, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t q = channel.m_pAnchorPosition[i];
    // The sign is tested first because -1 / 4 truncates to 0 and would hit the first frame.
    MapFrame* frame = q < 0 ? nullptr : frameAt(q / shown);
    if (!frame) continue;
    std::int64_t shownRow = 0;
    for (MapCell& cell : *frame)
      if (cell._bSelected == 1 && shownRow++ == q % shown) {
        cell._bAnchor = 1;
        break;
      }
  }
}

// Takes values, texts and anchors from the saved table but names, ranges and colours from the
// document's present definitions. The selection comes from the saved header, and a row not
// selected there loses its anchors.
void MapFrameTable::restore(const MyDocument& doc, const MapFrameTable& saved) {
  frames = saved.frames;
  const ParameterSet& definitions = doc.getChannel(kCurrentChannel).m_Parameters;
  const MapFrame& header = saved.frames.at("0");
  for (auto& [key, cells] : frames)
    for (int p = 0; p < kParameterCount; ++p) {
      const ParameterDefinition& d = definitions[p];
      MapCell& cell = cells[p];
      cell._strName = SharedText(d.strName);
      cell._strDefinition = SharedText(d.strDefinition);
      cell._bSelected = header[p]._bSelected;
      cell._mColor = {};
      if (key == "0") {
        cell._nDefaultValue = cell._nMinValue = cell._nMaxValue = 0;
        cell._nsbgColor = RGBAColor::white();
        continue;
      }
      cell._nDefaultValue = d.nDefaultValue;
      cell._nMinValue = d.nMinValue;
      cell._nMaxValue = d.nMaxValue;
      const std::optional<int> group = parameterGroupColour(p);
      cell._nsbgColor = group ? doc.m_bgColor[*group] : RGBAColor::white();
      if (cell._bSelected != 1) cell._bAnchor = 0;
    }
}

// Parses the file data into a scratch document, so the caller's stays as it is, and leaves the
// table alone if the read reports an error.
void MapFrameTable::revert(const MyDocument& doc) {
  MyDocument read;
  read.getChannel(kCurrentChannel).m_Parameters = doc.getChannel(kCurrentChannel).m_Parameters;
  if (read.Read_STK_FileType(doc._fileData) != 0) return;
  build(read, true);
  for (MapCell& cell : frames.at("0"))
    cell._nsbgColor = RGBAColor::white();
}

MapFrame& MapFrameTable::frameOfColumn(int column) {
  if (column < 0 || column >= static_cast<int>(frames.size()))
    throw VeltranoError("Range Error", "no column");
  return std::next(frames.begin(), column)->second;
}

std::vector<MapCell*> MapFrameTable::rowCells(int row) {
  std::vector<MapCell*> cells;
  for (int column = 1; column < static_cast<int>(frames.size()); ++column)
    cells.push_back(&frameOfColumn(column)[row]);
  return cells;
}

// Text without a whole number, or with the number the cell already shows, changes nothing:
// retyping the same value neither sets an anchor nor interpolates. Header places are ignored,
// whereas a column past the end throws from frameOfColumn().
void MapFrameTable::typedEdit(const MyDocument& doc, std::string_view typed, int column, int row) {
  if (column < 1) return;
  MapCell& cell = frameOfColumn(column)[row];
  const std::optional<std::int32_t> value = wholeNumberIn(typed);
  if (!value || *value == integerValueOf(cell.text)) return;
  const Channels& channel = doc.getChannel(kCurrentChannel);
  storeTyped(cell, *value, channel);
  if (channel.m_bDoInterpolate == 1) interpolate(0, kParameterCount - 1);
}

// Lines run down the parameters and tabs across the frames. From frame 3, parameter 5, the third
// value of the second line lands in frame 5, parameter 6. Empty pieces and places outside the
// table are skipped one by one, so the rest still goes in.
void MapFrameTable::paste(const MyDocument& doc, std::string_view text, CellAddress topLeft) {
  const Channels& channel = doc.getChannel(kCurrentChannel);
  std::vector<std::string_view> lines = piecesOf(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  bool pasted = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::vector<std::string_view> values = piecesOf(line, '\t');
    for (std::size_t j = 0; j < values.size(); ++j) {
      const std::int64_t row = topLeft.parameter + static_cast<std::int64_t>(i);
      const std::int64_t column = topLeft.frame + static_cast<std::int64_t>(j);
      if (values[j].empty() || row < 0 || row >= kParameterCount || column < 1 ||
          column >= static_cast<std::int64_t>(frames.size()))
        continue;
      pasted = true;
      if (const std::optional<std::int32_t> value = wholeNumberIn(values[j]))
        storeTyped(frameOfColumn(static_cast<int>(column))[row], *value, channel);
    }
  }
  // Runs once after the last cell, when the new anchors are in place.
  if (pasted && channel.m_bDoInterpolate == 1) interpolate(0, kParameterCount - 1);
}

void MapFrameTable::setAnchor(int row, int column, std::uint8_t anchor) {
  if (row < 0 || row >= kParameterCount || column < 1 ||
      column >= static_cast<int>(frames.size()) || frames.at("0")[row]._bSelected != 1)
    return;
  frameOfColumn(column)[row]._bAnchor = anchor;
}

void MapFrameTable::clearAnchors(int first, int last) {
  for (int row = first; row <= last; ++row)
    for (MapCell* cell : rowCells(row))
      cell->_bAnchor = 0;
}

// Fills the cells between neighbouring anchors on a straight line; the anchors, the cells outside
// them and rows with fewer than two anchors stay as they are. Anchors 100 and 110 three frames
// apart have a slope of 3.33 and give 103 and 106, cut towards zero.
void MapFrameTable::interpolate(int first, int last) {
  for (int row = first; row <= last; ++row) {
    const std::vector<MapCell*> cells = rowCells(row);
    std::vector<std::size_t> anchors;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i]->_bAnchor == 1) anchors.push_back(i);
    for (std::size_t k = 1; k < anchors.size(); ++k) {
      const std::size_t a = anchors[k - 1];
      const std::size_t b = anchors[k];
      const std::int32_t va = cells[a]->_nValue;
      const double slope =
          static_cast<double>(std::int64_t{cells[b]->_nValue} - va) / static_cast<double>(b - a);
      double t = 1.0;
      for (std::size_t i = a + 1; i < b; ++i, t += 1.0) {
        cells[i]->_nValue = static_cast<std::int32_t>(slope * t + va);
        cells[i]->setInttoStringValue(cells[i]->_nValue);
      }
    }
  }
}

void MapFrameTable::checkDataRange(int row) {
  for (MapCell* cell : rowCells(row)) {
    if (cell->_nValue > cell->_nMaxValue) cell->_nValue = cell->_nMaxValue;
    if (cell->_nValue < cell->_nMinValue) cell->_nValue = cell->_nMinValue;
    cell->setInttoStringValue(cell->_nValue);
  }
}

// Writes the value as given, without limits, anchors or interpolation; checkDataRange() can limit
// the row afterwards.
void MapFrameTable::draw(const std::vector<std::int32_t>& parameters, int frame,
                         std::int32_t value) {
  if (frame < 1 || frame >= static_cast<int>(frames.size())) return;
  for (const std::int32_t parameter : parameters) {
    frameOfColumn(frame)[parameter]._nValue = value;
    frameOfColumn(frame)[parameter].setInttoStringValue(value);
  }
}

// The header is taken by value because callers pass frames.at("0"), which the clear() below
// destroys. The frames get new keys counted up from one interval, whatever times they had.
void MapFrameTable::install(MapFrame header, const std::vector<MapFrame>& kept,
                            std::int32_t interval) {
  frames.clear();
  frames.emplace("0", header);
  std::int64_t time = 0;
  for (const MapFrame& frame : kept)
    frames.emplace(std::to_string(time += interval), frame);
}

// Inserts as many new frames as whole intervals fit in the duration: 25 ms at 10 ms gives 2. A
// duration below one interval, or mode 1 without a selection, changes nothing.
void MapFrameTable::modifyColumns(const MyDocument& doc, const std::vector<int>& selectedColumns) {
  const std::optional<IndexSpan> selection = selectedSpan(selectedColumns);
  const Channels& channel = doc.getChannel(kCurrentChannel);
  const std::int32_t interval = intervalOf(channel);
  const std::int64_t inserted = std::max(doc._nDurationModifyColumn / interval, 0);
  if ((doc._nindexModifyColumn == 1 && !selection) || inserted == 0) return;
  std::vector<MapFrame> old;
  for (const auto& [key, frame] : frames)
    if (key != "0") old.push_back(frame);
  // New frames go to the end unless the mode is 0, the start, or 1, behind the first selected
  // column. Column 2 gives split 2, as `old` leaves out the header.
  std::size_t split = old.size();
  if (doc._nindexModifyColumn == 0) split = 0;
  if (doc._nindexModifyColumn == 1)
    split =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(selection->first, 1)), old.size());
  old.insert(old.begin() + static_cast<std::ptrdiff_t>(split), static_cast<std::size_t>(inserted),
             newFrame(channel.m_Parameters));
  install(frames.at("0"), old, interval);
}

void MapFrameTable::removeColumns(const MyDocument& doc, const std::vector<int>& selectedColumns) {
  const std::optional<IndexSpan> selection = selectedSpan(selectedColumns);
  if (!selection) return;
  std::vector<MapFrame> old;
  for (const auto& [key, frame] : frames)
    if (key != "0") old.push_back(frame);
  // Columns 2 to 3 give keptBefore 1 and keptFrom 3, so indexes 1 and 2 of `old` go. Capping
  // keptBefore first keeps the bounds of the clamp in order, and a selection past the end erases
  // nothing.
  const auto keptBefore = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(selection->first, 1) - 1), old.size());
  const auto keptFrom = std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(selection->last, 0)), keptBefore, old.size());
  old.erase(old.begin() + static_cast<std::ptrdiff_t>(keptBefore),
            old.begin() + static_cast<std::ptrdiff_t>(keptFrom));
  install(frames.at("0"), old, intervalOf(doc.getChannel(kCurrentChannel)));
}

// Moves the table to the new interval and length: 105.7 ms at 10 ms gives 10 frames. A length that
// is not finite or not positive leaves the header alone.
void MapFrameTable::newTimeGrid(const MyDocument& doc) {
  const std::int32_t interval = doc.m_nNewUpdateIntervalMS < 1 ? 10 : doc.m_nNewUpdateIntervalMS;
  const double length =
      std::isfinite(doc.m_dNewLengthMS) && doc.m_dNewLengthMS > 0.0 ? doc.m_dNewLengthMS : 0.0;
  const std::int64_t count = static_cast<std::int64_t>(std::trunc(length)) / interval;
  // Finds the last entry at or before `time`: with keys 10, 20 and 30, time 25 gives "20". The
  // header does not count, so time 5 gives null.
  auto latest = [](auto& table, std::int64_t time) -> decltype(&table.begin()->second) {
    auto it = table.upper_bound(std::to_string(time));
    if (it == table.begin()) return nullptr;
    --it;
    const std::optional<std::int64_t> t = timeOf(it->first);
    return t && *t >= 1 ? &it->second : nullptr;
  };
  auto carry = [](const MapFrame& source, MapFrame& target) {
    target = source;
    for (MapCell& cell : target)
      cell.setInttoStringValue(cell._nValue);
  };
  MapFrameTable grid;
  grid.install(frames.at("0"),
               std::vector<MapFrame>(static_cast<std::size_t>(count),
                                     newFrame(doc.getChannel(kCurrentChannel).m_Parameters)),
               interval);
  // With more frames than before, an old frame goes to the latest new one at or before its time, a
  // later one winning. New frames still without data up to the last old time then copy the old
  // frame before them, or the first old one. Going from 10 ms to 5 ms, both 5 and 15 take the
  // frame of 10. Frames past the old end keep the defaults.
  if (frames.size() < grid.frames.size()) {
    std::set<const MapFrame*> received;
    const MapFrame* first = nullptr;
    std::int64_t lastTime = 0;
    for (const auto& [key, frame] : frames)
      if (timeOf(key).value_or(0) >= 1) {
        if (!first) first = &frame;
        lastTime = *timeOf(key);
        if (MapFrame* target = latest(grid.frames, *timeOf(key))) {
          carry(frame, *target);
          received.insert(target);
        }
      }
    for (auto& [key, frame] : grid.frames) {
      const std::int64_t time = timeOf(key).value_or(0);
      if (time < 1 || time > lastTime || received.contains(&frame)) continue;
      const MapFrame* source = latest(frames, time);
      carry(source ? *source : *first, frame);
    }
  } else {
    // With as many frames or fewer, a new frame takes the latest old one at or before its time,
    // and old frames in between are dropped.
    for (auto& [key, frame] : grid.frames)
      if (timeOf(key).value_or(0) >= 1)
        if (const MapFrame* source = latest(frames, *timeOf(key))) carry(*source, frame);
  }
  frames = std::move(grid.frames);
}

// Passes changed definitions on to the existing cells, header included. Values are not limited
// here; that takes checkDataRange().
void MapFrameTable::saveParameters(const MyDocument& doc) {
  const ParameterSet& definitions = doc.getChannel(kCurrentChannel).m_Parameters;
  for (auto& [key, frame] : frames)
    for (int p = 0; p < kParameterCount; ++p) {
      frame[p]._nDefaultValue = definitions[p].nDefaultValue;
      frame[p]._nMinValue = definitions[p].nMinValue;
      frame[p]._nMaxValue = definitions[p].nMaxValue;
      frame[p]._bSelected = definitions[p].bSelected;
      frame[p]._nsbgColor = definitions[p].nsSetColor;
      frame[p].setInttoStringValue(frame[p]._nValue);
    }
}

std::string MapFrameTable::snapshot(const MyDocument& doc) const {
  const Channels& channel = doc.getChannel(kCurrentChannel);
  const std::int64_t interval = intervalOf(channel);
  const MapFrame& header = frames.at("0");
  std::vector<const MapFrame*> timed;
  for (std::int64_t k = 1; k <= channel.m_nColumnNum; ++k)
    timed.push_back(&frames.at(std::to_string(k * interval)));
  auto isAnchor = [](const MapCell& cell) { return cell._bSelected == 1 && cell._bAnchor == 1; };
  std::int32_t anchors = 0;
  for (const MapFrame* frame : timed)
    for (const MapCell& cell : *frame)
      anchors += isAnchor(cell);

  std::string text;
  auto number = [&](std::int32_t n) { MyDocument::EnterNumber(text, n, 0); };
  auto endLine = [&] { MyDocument::EnterNumber(text, 0, 1); };
  number(truncateToInt32(channel.m_dLengthMS));
  number(truncateToInt32(channel.m_dSampleRate));
  number(static_cast<std::int32_t>(interval));
  endLine();
  number(channel.m_bCascade_Parallel);
  number(anchors);
  for (int i = 0; i < 7; ++i)
    number(0);
  number(40);
  endLine();
  for (int i = 0; i < 10; ++i) {
    number(truncateToInt32(doc.m_bgColor[i].red * 255.0));
    number(truncateToInt32(doc.m_bgColor[i].green * 255.0));
    number(truncateToInt32(doc.m_bgColor[i].blue * 255.0));
  }
  endLine();
  for (int p = 0; p < kParameterCount; ++p) {
    number(header[p]._bSelected);
    if (p % 10 == 9 || p == kParameterCount - 1) endLine();
  }
  if (anchors > 0) {
    std::int32_t written = 0;
    // Counts the selected cells passed so far, the same numbering that build() splits into frame
    // and row: with 4 selected, the second one in the third frame is 2 x 4 + 1 = 9.
    std::int32_t shownBefore = 0;
    for (const MapFrame* frame : timed)
      for (const MapCell& cell : *frame) {
        if (isAnchor(cell)) {
          number(shownBefore);
          if (++written % 10 == 0) endLine();
        }
        shownBefore += cell._bSelected == 1;
      }
    endLine();
  }
  for (const MapCell& cell : header)
    MyDocument::EnterParameter(text, cell._strName.str());
  endLine();
  for (const MapFrame* frame : timed) {
    for (const MapCell& cell : *frame)
      number(cell._nValue);
    endLine();
  }
  return text;
}
