/*
 * Exercises the Qt table model that shows a document's frames: parameters as rows, a name column
 * first, then the frame times as columns. The documents get a built frame table before a model
 * reads them, and two tests attach QAbstractItemModelTester in Fatal mode, so a breach of the
 * model contract ends the run. The last two tests change the table underneath a living model, by a
 * plain rebuild or through a session's edit and undo, and check what it shows afterwards.
 */
#include "ui/document/FrameTableModel.h"

#include "FrameReadout.h"
#include "SessionChanges.h"
#include "document/MyDocument.h"
#include "table/ColumnCommands.h"
#include "ui/document/DocumentSession.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QColor>
#include <gtest/gtest.h>

namespace {

MyDocument builtDocument() {
  MyDocument doc;
  // The F1 row must show this colour in the background test, while the F0 row stays white.
  doc.m_bgColor[2] = {0.0, 0.5, 1.0, 1.0};
  doc.buildFrameTable();
  return doc;
}

} // namespace

TEST(FrameTableModel, ShowsNamesValuesAndTimesInNumericOrder) {
  MyDocument doc = builtDocument();
  FrameTableModel model(doc);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model.rowCount(), 48);
  // The name column plus 20 frames 10 ms apart, so column 2 is "20"; sorting the keys as text
  // would put "100" there.
  ASSERT_EQ(model.columnCount(), 21);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "param");
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "20");
  EXPECT_EQ(model.headerData(10, Qt::Horizontal, Qt::DisplayRole).toString(), "100");
  EXPECT_EQ(model.headerData(20, Qt::Horizontal, Qt::DisplayRole).toString(), "200");
  EXPECT_EQ(model.data(model.index(kF1, 0), Qt::DisplayRole).toString(), "f1");
  EXPECT_EQ(model.data(model.index(kF0, 5), Qt::DisplayRole).toString(), "1000");
  EXPECT_EQ(model.data(model.index(kGAIN, 20), Qt::ToolTipRole).toString(),
            " gain = Overall gain in dB (0 - 87) ");
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable);
  EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsSelectable);
  EXPECT_TRUE(model.isRowShown(kF5));
  EXPECT_FALSE(model.isRowShown(kF8));
}

TEST(FrameTableModel, BackgroundIsTheGroupColourAndRedForAnchors) {
  MyDocument doc = builtDocument();
  // The frame at 30 ms is column 3. Red replaces the group colour in the anchored cell alone: F1
  // in the same column keeps its own.
  doc._dataTableDictionary.setAnchor(addressOf(doc, "30", kF2), 1);
  FrameTableModel model(doc);
  auto background = [&](int row, int column) {
    return model.data(model.index(row, column), Qt::BackgroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(background(kF1, 0), QColor::fromRgbF(0.0, 0.5, 1.0));
  EXPECT_EQ(background(kF1, 3), QColor::fromRgbF(0.0, 0.5, 1.0));
  EXPECT_EQ(background(kF2, 3), QColor(Qt::red));
  EXPECT_EQ(background(kF0, 3), QColor(Qt::white));
}

TEST(FrameTableModel, ReadsNothingFromAReplacedTableUntilItIsReloaded) {
  MyDocument doc = builtDocument();
  FrameTableModel model(doc);
  // The rebuild does not tell the model, so until reload() it must answer with invalid data and
  // hidden rows.
  doc.buildFrameTable();
  EXPECT_FALSE(model.data(model.index(kF0, 5), Qt::DisplayRole).isValid());
  EXPECT_FALSE(model.isRowShown(kF0));
  model.reload();
  EXPECT_EQ(model.data(model.index(kF0, 5), Qt::DisplayRole).toString(), "1000");
}

TEST(FrameTableModel, StaysConsistentThroughAColumnRemovalAndItsUndo) {
  auto document = std::make_unique<MyDocument>(builtDocument());
  DocumentSession session(std::move(document));
  FrameTableModel& model = session.tableModel();
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  changeDocument(session, [](MyDocument& doc) {
    for (auto [key, value] : {std::pair{"50", 11}, std::pair{"60", 22}}) {
      doc._dataTableDictionary.setValue(addressOf(doc, key, kAV), value);
    }
  });

  ASSERT_TRUE(session.edit(
      [&](MyDocument& d) {
        // Takes out columns 2 to 4, so 21 become 18, the value at column 5 moves to column 2, and
        // the times are renumbered to end at 170.
        return ColumnCommands(d)._editRemoveColumns({2, 4});
      },
      QStringLiteral("OK")));
  ASSERT_EQ(model.columnCount(), 18);
  EXPECT_EQ(model.headerData(17, Qt::Horizontal, Qt::DisplayRole).toString(), "170");
  EXPECT_EQ(model.data(model.index(kAV, 2), Qt::DisplayRole).toString(), "11");
  EXPECT_EQ(model.data(model.index(kAV, 3), Qt::DisplayRole).toString(), "22");

  // Undo reverts the removal alone: the 11 written before it is back at column 5.
  session.undo();
  ASSERT_EQ(model.columnCount(), 21);
  EXPECT_EQ(model.data(model.index(kAV, 5), Qt::DisplayRole).toString(), "11");
  EXPECT_EQ(model.data(model.index(kAV, 2), Qt::DisplayRole).toString(), "60");
}
