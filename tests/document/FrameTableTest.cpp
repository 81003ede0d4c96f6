/*
 * Checks the table of timed frames on its own, without a document: lookup by time, cell values and
 * anchors, and the copying of frames between tables. Each frame's f0 repeats its original time, so
 * after a copy the value tells which source frame it came from.
 */
#include "document/FrameTable.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// Frames at the given times, the value of f0 telling them apart.
FrameTable tableAt(const std::vector<std::int64_t>& times) {
  const CellRows rows = frameRows(builtInParameters());
  FrameTable table;
  for (const std::int64_t time : times) {
    FrameValues values{};
    values[kF0] = static_cast<std::int32_t>(time);
    // The same rows go into each append, so the frames differ in time and f0 alone.
    table.append(time, rows, values);
  }
  return table;
}

} // namespace

TEST(FrameTable, FindsFramesByTimeAndTheLatestOneAtOrBefore) {
  const FrameTable table = tableAt({0, 5, 20, 100, 200, 1000});
  EXPECT_EQ(table.find(20), 2);
  EXPECT_EQ(table.find(21), std::nullopt);
  EXPECT_EQ(table.find(-5), std::nullopt);
  // 150 lies between 100 at index 3 and 200 at index 4, so the earlier frame wins. A time past the
  // end gives the last frame, one before the start gives none.
  EXPECT_EQ(table.atOrBefore(150), 3);
  EXPECT_EQ(table.atOrBefore(1000), 5);
  EXPECT_EQ(table.atOrBefore(5000), 5);
  EXPECT_EQ(table.atOrBefore(-1), std::nullopt);
  EXPECT_EQ(table.key(4), "200");
  EXPECT_EQ(FrameTable{}.find(0), std::nullopt);
}

TEST(FrameTable, CellsKeepValueAndAnchorAndShowTheDecimalValue) {
  FrameTable table = tableAt({0, 10, 20});
  table.setValue({1, kAV}, -35);
  table.setAnchor({1, kAV}, 1);
  // Setting and then clearing this anchor must not disturb the one on av in the same frame.
  table.setAnchor({1, kGAIN}, 1);
  table.setAnchor({1, kGAIN}, 0);
  const ImageAndTextCell cell = table.cell({1, kAV});
  EXPECT_EQ(cell._nValue, -35);
  EXPECT_EQ(cell.text, "-35");
  EXPECT_EQ(cell._bAnchor, 1);
  EXPECT_EQ(cell._strName, "av");
  EXPECT_EQ(table.anchor({1, kGAIN}), 0);
  EXPECT_EQ(table.anchor({2, kAV}), 0);
  EXPECT_EQ(table.value({2, kAV}), 0);
  // Three frames give valid indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(table.contains({3, 0}));
  EXPECT_FALSE(table.contains({1, kParameterCount}));
  EXPECT_FALSE(table.contains({-1, 0}));
}

TEST(FrameTable, CopiedFramesKeepTheirRowsAndAnchorsAtTheirNewTimes) {
  FrameTable source = tableAt({0, 10, 20});
  source.setAnchor({2, kF1}, 1);
  CellRows white = source.rows(1);
  for (CellRow& row : white)
    row._nsbgColor = {0.5, 0.5, 0.5, 1.0};
  source.setRows(2, white);

  FrameTable copy;
  // Source frames 1 and 2 are copied, the end index 3 being exclusive. They get the times 30 and
  // 30 + 15 = 45.
  copy.appendCopies(source, 1, 3, 30, 15);
  ASSERT_EQ(copy.size(), 2);
  EXPECT_EQ(copy.time(1), 45);
  EXPECT_EQ(copy.anchor({1, kF1}), 1);
  EXPECT_EQ(copy.value({1, kF0}), 20);
  EXPECT_EQ(copy.rows(0), source.rows(1));
  EXPECT_EQ(copy.rows(1), white);

  FrameTable onto = tableAt({0, 10, 20});
  // Entry i names the source frame for target frame i, and nullopt leaves that frame alone. Frame
  // 1 thus takes values and rows from source frame 2 but keeps its own time, 10.
  onto.assignCopies(source, {std::nullopt, 2, std::nullopt});
  EXPECT_EQ(onto.time(1), 10);
  EXPECT_EQ(onto.value({1, kF0}), 20);
  EXPECT_EQ(onto.rows(1), white);
  EXPECT_EQ(onto.value({2, kF0}), 20);
  EXPECT_EQ(onto.anchor({2, kF1}), 0);
}

TEST(FrameTable, ChangedRowsReachEveryFrame) {
  FrameTable table = tableAt({0, 10, 20});
  // Frame 0 gets rows of its own here, so the change has to reach more than one set of rows.
  table.setRows(0, headerRows(builtInParameters()));
  table.changeRows([](CellRows& rows) { rows[kAV]._nMaxValue = 7; });
  for (std::int32_t frame = 0; frame < table.size(); ++frame)
    EXPECT_EQ(table.row({frame, kAV})._nMaxValue, 7);
}
