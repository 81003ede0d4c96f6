// The compact frame table against the map of whole cells it replaced: one sequence of table
// operations on a 200-frame document runs on both, and after each step every cell (its row's
// data, value, anchor and text) and the snapshot text must be the same.
#include "MapFrameTable.h"
#include "TempDir.h"
#include "table/ApplySettings.h"
#include "table/ColumnCommands.h"
#include "table/DrawingStroke.h"
#include "table/TableAnchors.h"
#include "table/TableClipboard.h"
#include "table/TableInterpolation.h"
#include "table/TableRows.h"
#include "table/TimeGridRebuild.h"
#include "table/TypedEdit.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// One operation, made on the document and on the map alike. The name appears in the failure
// message.
struct Step {
  std::string name;
  std::function<void(MyDocument&, MapFrameTable&)> apply;
};

// Walks both tables together, so the map's keys must come in the order of the frames. Sizes are
// compared first, or the index could run past the compact table. A failed ASSERT leaves this
// function only; the caller must look for it.
void expectSameTables(MyDocument& doc, const MapFrameTable& map) {
  const FrameTable& table = doc._dataTableDictionary;
  ASSERT_EQ(static_cast<std::size_t>(table.size()), map.frames.size());
  std::int32_t frame = 0;
  for (const auto& [key, cells] : map.frames) {
    ASSERT_EQ(table.key(frame), key);
    for (int p = 0; p < kParameterCount; ++p) {
      const ImageAndTextCell cell = table.cell({frame, p});
      const MapCell& expected = cells[p];
      const bool same =
          cell._strName == expected._strName && cell._strDefinition == expected._strDefinition &&
          cell._nDefaultValue == expected._nDefaultValue && cell._nValue == expected._nValue &&
          cell._nMinValue == expected._nMinValue && cell._nMaxValue == expected._nMaxValue &&
          cell._bSelected == expected._bSelected && cell._mColor == expected._mColor &&
          cell._nsbgColor == expected._nsbgColor && cell._bAnchor == expected._bAnchor &&
          cell.text == expected.text;
      // The anchor is a byte and would print as a character; the braces turn it into an int.
      ASSERT_TRUE(same) << "frame " << key << " row " << p << ": value " << cell._nValue << "/"
                        << expected._nValue << ", text " << cell.text << "/" << expected.text
                        << ", anchor " << int{cell._bAnchor} << "/" << int{expected._bAnchor};
    }
    ++frame;
  }
  EXPECT_EQ(doc.Save_STK_FileType(1), map.snapshot(doc));
}

// The steps form one sequence: each works on the table the one before it left, so moving or
// removing one changes what the later ones test.
std::vector<Step> steps(const std::filesystem::path& saved) {
  // The map is edited first, while the document is still as it was before the step.
  auto typed = [](std::string text, int column, int row) {
    return [=](MyDocument& doc, MapFrameTable& map) {
      map.typedEdit(doc, text, column, row);
      TypedEdit(doc).setObjectValue(text, {column, row});
    };
  };
  // An anchor of 1 sets one and any other value removes it. The map takes the row first, the
  // document's cell positions the column.
  auto anchorAt = [](int row, int column, std::uint8_t anchor) {
    return [=](MyDocument& doc, MapFrameTable& map) {
      map.setAnchor(row, column, anchor);
      if (anchor == 1)
        TableAnchors(doc).addAnchor({column, row});
      else
        TableAnchors(doc).removeAnchor({column, row});
    };
  };
  auto insert = [](int location, int durationMS, std::vector<int> selection) {
    // Place and duration of the insertion are passed through the document's own fields, so they
    // must be set before either table is changed.
    return [=](MyDocument& doc, MapFrameTable& map) {
      doc._nindexModifyColumn = location;
      doc._nDurationModifyColumn = durationMS;
      map.modifyColumns(doc, selection);
      ColumnCommands(doc).modifyColumns(selection);
    };
  };
  auto newGrid = [](int intervalMS, double lengthMS) {
    return [=](MyDocument& doc, MapFrameTable& map) {
      // The new grid too is passed through fields of the document. The sample rate is set to the
      // present one, so that only interval and length change.
      doc.m_nNewUpdateIntervalMS = intervalMS;
      doc.m_dNewLengthMS = lengthMS;
      doc.m_dNewSampleRate = doc.getChannel(kCurrentChannel).m_dSampleRate;
      map.newTimeGrid(doc);
      TimeGridRebuild(doc).saveoptionsFile();
    };
  };
  // The map's tables before two of the edits, for what undo and redo bring back.
  auto kept = std::make_shared<std::map<std::string, MapFrameTable>>();
  // Stores a copy of the map and leaves the document alone. The store is held by a shared pointer
  // because the steps run after this function has returned.
  auto keep = [kept](std::string name) {
    return [=](MyDocument&, MapFrameTable& map) { (*kept)[name] = map; };
  };
  // The map has no undo of its own: it is put back to a kept copy while the document runs the real
  // command. The first undo takes back the removal, the second the insertion at the beginning, and
  // the redo makes that insertion again. A name not kept earlier makes at() throw.
  auto restore = [kept](std::string name, void (MyDocument::*command)()) {
    return [=](MyDocument& doc, MapFrameTable& map) {
      map.restore(doc, kept->at(name));
      (doc.*command)();
    };
  };
  return {
      {"TypedValue", typed("650", 5, kF1)},
      {"TypedValueClamped", typed("99999", 7, kAV)},
      {"TypedTextNoNumber", typed("abc", 8, kAV)},
      {"AnchorsSet",
       [=](MyDocument& doc, MapFrameTable& map) {
         for (const int column : {5, 50, 120})
           anchorAt(kF1, column, 1)(doc, map);
         anchorAt(kF8, 60, 1)(doc, map); // a hidden row takes none
       }},
      {"AnchoredValues",
       [=](MyDocument& doc, MapFrameTable& map) {
         // With 650 already in column 5, the anchored values now rise to 900 in column 50 and fall
         // to 400 in column 120, so the interpolation has two different slopes to get right.
         typed("900", 50, kF1)(doc, map);
         typed("400", 120, kF1)(doc, map);
       }},
      {"InterpolatedRows",
       [](MyDocument& doc, MapFrameTable& map) {
         // The map takes a first and a last row, so the two are put in order; the document takes a
         // list.
         map.interpolate(std::min(kF1, kF2), std::max(kF1, kF2));
         TableInterpolation(doc)._InterpolateSelection({kF1, kF2});
       }},
      {"TypedWithBothSwitches",
       [=](MyDocument& doc, MapFrameTable& map) {
         // Both switches stay on for the next step, which pastes under them; interpolation is
         // turned off after that, anchoring is not.
         doc.getChannel(kCurrentChannel).m_bDoAnchor = 1;
         doc.getChannel(kCurrentChannel).m_bDoInterpolate = 1;
         typed("2000", 30, kF2)(doc, map);
         typed("1200", 90, kF2)(doc, map);
       }},
      {"Pasted",
       [](MyDocument& doc, MapFrameTable& map) {
         // The two lines end differently, one with CR and LF and one with LF alone, and one cell
         // is no number.
         const std::string text = "1111\t1222\r\nabc\t622\n";
         map.paste(doc, text, {10, kF2});
         pasteCells(doc, text, {10, kF2});
         doc.getChannel(kCurrentChannel).m_bDoInterpolate = 0;
       }},
      {"Stroke",
       [](MyDocument& doc, MapFrameTable& map) {
         DrawingStroke stroke(doc, {kF0, kAV}, {kF0});
         // The first value is far beyond the limits of the row, the second an ordinary one.
         for (const auto& [frame, value] : {std::pair{3, 99999}, std::pair{4, 1200}}) {
           map.draw({kF0, kAV}, frame, value);
           stroke.draw(frame, value);
         }
         // The map needs its range check as a separate call before its values can be compared with
         // those of the finished stroke.
         map.checkDataRange(kF0);
         stroke.finish();
       }},
      {"InsertedAfterSelection", insert(kAfterSelection, 50, {20, 22})},
      {"KeptBeforeInsertion", keep("beforeInsertion")},
      {"InsertedAtBeginning", insert(kAtBeginning, 30, {})},
      {"KeptBeforeRemoval", keep("beforeRemoval")},
      {"Removed",
       [](MyDocument& doc, MapFrameTable& map) {
         map.removeColumns(doc, {3, 9});
         ColumnCommands(doc)._editRemoveColumns({3, 9});
       }},
      {"Undone", restore("beforeRemoval", &MyDocument::doUndo)},
      {"UndoneTwice", restore("beforeInsertion", &MyDocument::doUndo)},
      {"Redone", restore("beforeRemoval", &MyDocument::doRedo)},
      // New limits not yet saved: the frames inserted now clamp with them, the others do not.
      {"InsertedWithNewLimits",
       [=](MyDocument& doc, MapFrameTable& map) {
         doc.getChannel(kCurrentChannel).m_Parameters[kB1].nMaxValue = 100;
         insert(kAtEnd, 30, {})(doc, map);
         // The header is column 0, so the last frame is one less than the size. It is among the
         // three frames the 30 ms just added.
         const int last = static_cast<int>(map.frames.size()) - 1;
         // The same text goes into a new and an old frame: the new one is clamped to 100, the old
         // one still has its former limit.
         typed("500", last, kB1)(doc, map);
         typed("500", 2, kB1)(doc, map);
       }},
      {"RangesAndDisplaySaved",
       [](MyDocument& doc, MapFrameTable& map) {
         Channels& channel = doc.getChannel(kCurrentChannel);
         channel.m_Parameters[kAV].nMaxValue = 50;
         // Filled from the document's present selection, so that F3 is the only row whose
         // visibility changes.
         DisplaySettings display;
         for (int p = 0; p < kParameterCount; ++p)
           display.shown[p] = channel.m_Parameters[p].bSelected;
         display.shown[kF3] = 0;
         for (int g = 0; g < DisplaySettings::kGroups; ++g)
           display.groupColours[g] = {0.1 * g, 0.5, 1.0, 1.0};
         // Here the document goes first, because the map takes the saved settings from it.
         applyDisplaySettings(doc, display);
         map.saveParameters(doc);
         // Saving new limits clamps no value, so values above the new maximum of 50 are brought
         // down by this check, made on both tables.
         map.checkDataRange(kAV);
         TableRows(doc).checkDataRange(kAV);
       }},
      {"FinerGrid", newGrid(5, 1500.0)},
      {"CoarserGrid", newGrid(20, 1700.0)},
      {"AnchorsCleared",
       [=](MyDocument& doc, MapFrameTable& map) {
         map.clearAnchors(kF1, kF1);
         TableAnchors(doc)._anchorRemoveSelection({kF1});
         anchorAt(kF2, 4, 1)(doc, map);
       }},
      {"Reverted",
       [=](MyDocument& doc, MapFrameTable& map) {
         // The path was captured by value, which matters because the one passed in may be gone by
         // the time this step runs.
         std::string error;
         ASSERT_EQ(doc.saveToURL(saved, &error), 1) << error;
         // Typed after the save, so it must be gone again once both tables are reverted.
         typed("77", 6, kGAIN)(doc, map);
         map.revert(doc);
         doc.doRevertDocumentToSaved();
       }},
      {"AllAnchorsCleared",
       [](MyDocument& doc, MapFrameTable& map) {
         map.clearAnchors(0, kParameterCount - 1);
         TableAnchors(doc)._anchorRemoveAll();
       }},
  };
}

} // namespace

TEST(CompactTable, FollowsTheMapOfWholeCellsThroughEveryTableOperation) {
  TempDir dir;
  MyDocument doc;
  Channels& channel = doc.getChannel(kCurrentChannel);
  // 200 columns over 2000 ms are frames of 10 ms. Count, length and colour are set before the
  // table is built, so both tables start from them.
  channel.m_nColumnNum = 200;
  channel.m_dLengthMS = 2000.0;
  doc.m_bgColor[3] = {0.25, 0.5, 0.75, 1.0};
  doc.buildFrameTable();
  MapFrameTable map;
  map.build(doc, false);
  // Confirms that the two agree before any step, so a later difference belongs to the step named
  // in the trace.
  expectSameTables(doc, map);
  for (const Step& step : steps(dir.path() / "saved.stk")) {
    SCOPED_TRACE(step.name);
    step.apply(doc, map);
    expectSameTables(doc, map);
    // After a fatal difference the tables no longer match, and each later step would only report
    // it again.
    if (HasFatalFailure()) return;
  }
}
