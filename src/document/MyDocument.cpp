/*
 * Gives a new document its starting settings and timing, and turns channel 0 into the frame table
 * that the rest of the document works on. The values come either from the definitions or, after a
 * file was read, from the staging grid, one grid row per time frame. The finished table is
 * installed first and the anchors are then set in it, because they are located by looking up frame
 * times and shown rows in the installed table.
 */
#include "MyDocument.h"

#include "IntegerText.h"
#include "VeltranoError.h"

#include <algorithm>
#include <new>
#include <optional>

namespace {

constexpr std::int32_t kDefaultShownParameters = 31;
constexpr double kDefaultLengthMS = 200.0;
constexpr std::int32_t kDefaultIntervalMS = 10;

} // namespace

MyDocument::MyDocument() {
  for (int i = 0; i < 10; ++i) {
    m_bgColor[i] = RGBAColor::white();
    m_ColorTracing[i] = RGBAColor::black();
  }
  m_analysis = AnalysisSettings::forSampleRate(m_Channel[kCurrentChannel].m_dSampleRate);
  SetFileDefaultValues();
  // The application's configuration is applied on top of these values by its reader.
}

void MyDocument::addOpenWarning(const std::string& warning) {
  if (!m_strOpenWarning.empty()) m_strOpenWarning += '\n';
  m_strOpenWarning += warning;
}

void MyDocument::SetFileDefaultValues() {
  for (Channels& channel : m_Channel) {
    channel.m_nParameterNumber = kDefaultShownParameters;
    channel.m_dLengthMS = kDefaultLengthMS;
    channel.m_nUpdateIntervalMS = kDefaultIntervalMS;
    // 200 ms at 10 ms per frame gives 20 frames.
    channel.m_nColumnNum = static_cast<std::int32_t>(kDefaultLengthMS / kDefaultIntervalMS);
    channel.m_Parameters = builtInParameters();
  }
}

void MyDocument::SetUpDataGridMemory() {
  Channels& channel = m_Channel[kCurrentChannel];
  channel.m_snppDataImage_Col_Row.clear();
  channel.m_snppDataImage_Col_Row.shrink_to_fit();
  const std::int64_t frames = channel.m_nColumnNum;
  // Checked before the cast to an unsigned size below, where a negative count would turn into a
  // huge one.
  if (frames < 0) throw memoryError("Unable to allocate memory, in setupdatagrid");
  try {
    StagingRow defaults{};
    for (int p = 0; p < kParameterCount; ++p)
      defaults[p] = saturatedInt16(channel.m_Parameters[p].nDefaultValue);
    // The two rows beyond the frame count stay zero; the loop below fills just the frames' rows
    // with the defaults.
    channel.m_snppDataImage_Col_Row.assign(static_cast<std::size_t>(frames) + 2, StagingRow{});
    for (std::int64_t r = 0; r < frames; ++r)
      channel.m_snppDataImage_Col_Row[r] = defaults;
  } catch (const std::bad_alloc&) {
    // An empty grid makes buildFrameTable() refuse a file's document that has frames, instead of
    // building from partly filled rows.
    channel.m_snppDataImage_Col_Row = {};
    throw memoryError("Unable to allocate memory, in setupdatagrid");
  }
}

void MyDocument::buildFrameTable() {
  Channels& channel = m_Channel[kCurrentChannel];
  const std::int32_t frames = channel.m_nColumnNum;
  const std::int32_t interval = channel.updateIntervalMS();
  channel.m_nUpdateIntervalMS = interval;
  const bool fromFile = m_bReadFile == 1;
  if (frames < 0)
    throw VeltranoError("Error in reading the file", "The document has a negative frame count.");
  // More rows than frames is normal, since SetUpDataGridMemory() adds two; fewer would make the
  // copy below read past the grid.
  if (fromFile && channel.m_snppDataImage_Col_Row.size() < static_cast<std::size_t>(frames))
    throw VeltranoError("Error in reading the file", "The file's values were not read.");

  CellRows header = headerRows(channel.m_Parameters);
  CellRows rows = frameRows(channel.m_Parameters);
  for (int p = 0; p < kParameterCount; ++p) {
    const std::optional<int> group = parameterGroupColour(p);
    const RGBAColor background = group ? m_bgColor[*group] : RGBAColor::white();
    header[p]._nsbgColor = background;
    rows[p]._nsbgColor = background;
    if (fromFile) rows[p]._mColor = {};
  }
  const FrameValues builtIn = definitionValues(channel.m_Parameters);

  // Built as a local, so the document keeps its old table if memory runs out midway.
  FrameTable table;
  try {
    table.reserve(static_cast<std::size_t>(frames) + 1);
    table.append(0, header, FrameValues{});
    FrameValues values = builtIn;
    for (std::int32_t c = 1; c <= frames; ++c) {
      if (fromFile)
        std::copy_n(channel.m_snppDataImage_Col_Row[c - 1].begin(), kParameterCount,
                    values.begin());
      // Multiplied in 64 bits, so a large count times the interval cannot overflow. With an
      // interval of 10, frame 1 lies at 10 ms and frame 20 at 200 ms.
      const std::int64_t time = std::int64_t{c} * interval;
      // The first frame brings the rows; the others share them.
      if (c == 1)
        table.append(time, rows, values);
      else
        table.appendLike(time, values);
    }
  } catch (const std::bad_alloc&) {
    throw VeltranoError(std::string(kMemoryError), "Unable to allocate memory for a table of " +
                                                       std::to_string(frames) + " frames");
  }
  installFrameTable(std::move(table));

  if (fromFile) {
    restoreAnchors();
    channel.m_snppDataImage_Col_Row = {};
  }
}

void MyDocument::installFrameTable(FrameTable table) {
  _dataTableDictionary = std::move(table);
  // Setting a value or an anchor in place does not count as a replacement.
  ++m_nTableGeneration;
}

void MyDocument::restoreAnchors() {
  Channels& channel = m_Channel[kCurrentChannel];
  const std::int32_t frames = channel.m_nColumnNum;
  const std::int64_t interval = channel.updateIntervalMS();
  FrameTable& table = _dataTableDictionary;
  // File positions count time frames from 0, while time 0 belongs to the header, hence the + 1: f
  // = 0 at 10 ms intervals finds the frame at 10 ms. The range check comes first, which also keeps
  // the product small.
  auto frameAt = [&](std::int64_t f) -> std::optional<std::int32_t> {
    if (f < 0 || f >= frames) return std::nullopt;
    return table.find((f + 1) * interval);
  };

  // Here each entry, keyed "0", "1" and so on, holds a parameter name and a frame position.
  // Missing or malformed entries are skipped and the rest still apply.
  if (m_bver50 == 1) {
    const std::size_t entries = channel.m_AnchorPositionDict.size();
    for (std::size_t i = 0; i < entries; ++i) {
      auto entry = channel.m_AnchorPositionDict.find(std::to_string(i));
      if (entry == channel.m_AnchorPositionDict.end() || entry->second.size() != 2) continue;
      const std::string& name = entry->second[0];
      long long f = -1;
      try {
        f = std::stoll(entry->second[1]);
      } catch (const std::exception&) {
        continue;
      }
      const std::optional<std::int32_t> frame = frameAt(f);
      if (!frame) continue;
      for (int p = 0; p < kParameterCount; ++p) {
        const CellRow& row = table.row({*frame, p});
        // Hidden rows get no anchor, even when the name matches.
        if (row._bSelected == 1 && row._strName == name) table.setAnchor({*frame, p}, 1);
      }
    }
    return;
  }

  const std::int64_t shown = channel.m_nParameterNumber;
  if (shown <= 0) return; // positions count over shown rows: with none shown they name no cell
  // The announced count is held to the positions present, and a negative one counts as 0.
  const std::size_t count = std::min<std::size_t>(
      channel.m_pAnchorPosition.size(),
      static_cast<std::size_t>(std::max<std::int32_t>(channel.m_nNumberofAnchors, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    // A position runs through the shown rows frame by frame. With 31 shown, 70 gives f = 2 and r =
    // 8: the ninth shown row of the third time frame.
    const std::int64_t q = channel.m_pAnchorPosition[i];
    const std::int64_t f = q / shown;
    const std::int64_t r = q - f * shown;
    // Division truncates toward zero, so -5 would give f = 0 and pass for the first frame;
    // negatives are therefore rejected here.
    const std::optional<std::int32_t> frame = q < 0 ? std::nullopt : frameAt(f);
    if (!frame) continue;
    std::int64_t shownRow = 0;
    for (int p = 0; p < kParameterCount; ++p) {
      if (table.row({*frame, p})._bSelected != 1) continue;
      if (shownRow++ == r) {
        table.setAnchor({*frame, p}, 1);
        break;
      }
    }
  }
}
