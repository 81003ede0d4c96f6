/*
 * Drives the document's undo, redo and revert through the same calls an edit makes and checks the
 * frame table, the channel's counts, the anchors and the changed mark afterwards. An edit first
 * calls saveUndo, which keeps the state as it is, and only then changes the table; doUndo and
 * doRedo then step through the kept states. Revert takes its state from the file last saved, so
 * those tests work in a temporary directory. Table sizes count the header frame with key "0", so
 * twenty frames make 21 entries.
 */
#include "DocumentTestSupport.h"
#include "FrameReadout.h"
#include "TempDir.h"
#include "document/VeltranoError.h"

#include <gtest/gtest.h>

namespace {

// One undoable edit of f0 in frame 1. saveUndo has to come before setValue, because the kept state
// must hold the old value; after the change there would be nothing to go back to.
void edit(MyDocument& doc, std::int32_t f0) {
  doc.saveUndo();
  setValue(doc, 1, kF0, f0);
}

// Removes the last five of the built-in document's twenty frames.
void removeLastFiveFrames(MyDocument& doc) {
  // Frames 16 to 20 have the keys "160" to "200" at 10 ms a frame. Erasing them leaves the header
  // and 15 frames, 16 entries.
  doc.saveUndo();
  for (int k = 16; k <= 20; ++k)
    eraseFrame(doc, frameKey(k * 10));
  // The column count and the length are set by hand to match the erased frames: 15 frames of 10 ms
  // are 150 ms.
  Channels& channel = doc.getChannel(kCurrentChannel);
  channel.m_nColumnNum = 15;
  channel.m_dLengthMS = 150.0;
}

std::int32_t firstF0(MyDocument& doc) {
  return cellAt(doc, 1, kF0)._nValue;
}

} // namespace

TEST(Snapshots, FreshDocumentCanNeitherUndoNorRedo) {
  MyDocument doc = builtDocument();
  EXPECT_FALSE(doc.canUndo());
  EXPECT_FALSE(doc.canRedo());
  // With nothing kept, both calls must leave the table as it is and not fail.
  doc.doUndo();
  doc.doRedo();
  EXPECT_EQ(firstF0(doc), 1000);
}

TEST(Snapshots, OneEditIsUndoneAndRedone) {
  MyDocument doc = builtDocument();
  edit(doc, 1200);
  ASSERT_TRUE(doc.canUndo());
  EXPECT_FALSE(doc.canRedo());
  doc.doUndo();
  EXPECT_EQ(firstF0(doc), 1000);
  EXPECT_EQ(cellAt(doc, 1, kF0).text, "1000");
  EXPECT_FALSE(doc.canUndo());
  ASSERT_TRUE(doc.canRedo());
  doc.doRedo();
  EXPECT_EQ(firstF0(doc), 1200);
  EXPECT_FALSE(doc.canRedo());
  EXPECT_TRUE(doc.canUndo());
}

TEST(Snapshots, ElevenEditsKeepTenUndos) {
  MyDocument doc = builtDocument();
  // The values run from 1001 to 1011, and the state before the first edit is the one that falls
  // out of the ten kept. Undo 1 therefore shows 1010 and undo 10 shows 1001; the built-in 1000
  // can't be reached any more.
  for (int i = 1; i <= 11; ++i)
    edit(doc, 1000 + i);
  EXPECT_EQ(doc.undoHistory().undoSteps(), 10u);
  for (int j = 1; j <= 10; ++j) {
    ASSERT_TRUE(doc.canUndo()) << "undo " << j;
    doc.doUndo();
    EXPECT_EQ(firstF0(doc), 1011 - j);
  }
  EXPECT_FALSE(doc.canUndo());
  // Redo climbs the same ladder: redo 1 shows 1002 and redo 10 shows 1011, the last edit.
  for (int j = 1; j <= 10; ++j) {
    ASSERT_TRUE(doc.canRedo()) << "redo " << j;
    doc.doRedo();
    EXPECT_EQ(firstF0(doc), 1001 + j);
  }
  EXPECT_FALSE(doc.canRedo());
}

TEST(Snapshots, RemovedFramesComeBackByUndoAndGoAgainByRedo) {
  MyDocument doc = builtDocument();
  edit(doc, 1200);
  removeLastFiveFrames(doc);
  EXPECT_FALSE(doc.canRedo());
  // This reference is taken before the undo and read after the undo and the redo, so the test
  // relies on both restoring the channel in place.
  Channels& channel = doc.getChannel(kCurrentChannel);
  doc.doUndo();
  EXPECT_EQ(doc._dataTableDictionary.size(), 21);
  EXPECT_EQ(channel.m_nColumnNum, 20);
  EXPECT_EQ(firstF0(doc), 1200);
  ASSERT_TRUE(doc.canRedo());
  doc.doRedo();
  EXPECT_EQ(doc._dataTableDictionary.size(), 16);
  EXPECT_EQ(channel.m_nColumnNum, 15);
  EXPECT_EQ(channel.m_dLengthMS, 150.0);
}

// Each undo takes back one edit, whatever edits came before it and whatever they kept.
TEST(Snapshots, AfterAnEditOfTheFramesEachUndoTakesBackOneEdit) {
  MyDocument doc = builtDocument();
  removeLastFiveFrames(doc);
  edit(doc, 1300);
  doc.doUndo();
  EXPECT_EQ(firstF0(doc), 1000);
  EXPECT_EQ(doc._dataTableDictionary.size(), 16) << "the removal stays done";
  doc.doUndo();
  EXPECT_EQ(doc._dataTableDictionary.size(), 21);
  EXPECT_FALSE(doc.canUndo());
  // Redo runs in the order of the edits: the first call removes the five frames again, the second
  // sets f0 to 1300.
  doc.doRedo();
  doc.doRedo();
  EXPECT_EQ(firstF0(doc), 1300);
  EXPECT_EQ(doc._dataTableDictionary.size(), 16);
}

TEST(Snapshots, ANewEditDropsTheEditsUndoneBeforeIt) {
  MyDocument doc = builtDocument();
  edit(doc, 1100);
  edit(doc, 1200);
  doc.doUndo();
  // This edit starts from 1100, the state the undo left. The undone 1200 must be gone, so the next
  // two undos show 1100 and then 1000.
  edit(doc, 1300);
  EXPECT_FALSE(doc.canRedo());
  doc.doUndo();
  EXPECT_EQ(firstF0(doc), 1100);
  doc.doUndo();
  EXPECT_EQ(firstF0(doc), 1000);
  EXPECT_FALSE(doc.canUndo());
}

TEST(Snapshots, UndoDropsFramesBeyondTheRestoredLength) {
  MyDocument doc = builtDocument();
  doc.saveUndo();
  Channels& channel = doc.getChannel(kCurrentChannel);
  // The appended frame gets the key "210" and makes 22 entries. Undo has to erase that key as well
  // as put old values back, or the last key would still be "210".
  appendCopyOfLastFrame(doc, 210);
  channel.m_nColumnNum = 21;
  channel.m_dLengthMS = 210.0;
  doc.doUndo();
  EXPECT_EQ(doc._dataTableDictionary.size(), 21);
  EXPECT_EQ(doc._dataTableDictionary.key(doc._dataTableDictionary.size() - 1), "200");
  doc.doRedo();
  EXPECT_EQ(doc._dataTableDictionary.key(doc._dataTableDictionary.size() - 1), "210");
}

TEST(Snapshots, EveryEditMarksTheDocumentChangedAndUndoLeavesTheMark) {
  MyDocument doc = builtDocument();
  // The mark is cleared first, so that only saveUndo can have set it; no value is changed here.
  doc.updateChangeCount(MyDocument::Change::Cleared);
  doc.saveUndo();
  EXPECT_TRUE(doc.isDocumentEdited());
  doc.updateChangeCount(MyDocument::Change::Cleared);
  doc.doUndo();
  EXPECT_FALSE(doc.isDocumentEdited());
  doc.doRedo();
  EXPECT_FALSE(doc.isDocumentEdited());
}

TEST(Snapshots, RestoreKeepsAnchorsShownRowsAndWhiteHeader) {
  MyDocument doc;
  doc.m_bgColor[2] = {1.0, 0.0, 0.0, 1.0};
  doc.buildFrameTable();
  setAnchor(doc, 3, kF1, 1);
  // A new document shows 31 rows, so showing gain makes the 32 expected after the undo.
  doc._dataTableDictionary.changeRows([](CellRows& rows) { rows[kGAIN]._bSelected = 1; }); // shown
  setAnchor(doc, 20, kGAIN, 1);
  doc.m_bver50 = 1; // a version-50 file was read
  edit(doc, 1300);
  doc.doUndo();
  EXPECT_EQ(anchoredCells(doc), (std::vector<std::pair<int, int>>{{3, kF1}, {20, kGAIN}}));
  EXPECT_EQ(doc.getChannel(kCurrentChannel).m_nParameterNumber, 32);
  EXPECT_EQ(doc.m_bver50, 1);
  // The f1 row is coloured red, yet its header cell has to come back white while the cell in frame
  // 1 comes back red.
  EXPECT_EQ(frameAt(doc, "0")[kF1]._nsbgColor, RGBAColor::white());
  EXPECT_EQ(cellAt(doc, 1, kF1)._nsbgColor, (RGBAColor{1.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(doc.m_bReadFile, 0);
}

TEST(Snapshots, RevertRestoresTheSavedColumnsAndNamedAnchors) {
  TempDir dir;
  MyDocument doc = builtDocument();
  EXPECT_FALSE(doc.canRevert());
  setAnchor(doc, 4, kF1, 1);
  std::string error;
  ASSERT_TRUE(doc.saveToURL(dir / "saved.stk", &error)) << error;
  ASSERT_TRUE(doc.canRevert());
  // After the save the anchor, a value and the frame count are all changed, so each check below
  // fails if revert leaves its part alone.
  setAnchor(doc, 4, kF1, 0);
  setValue(doc, 2, kAV, 10);
  appendCopyOfLastFrame(doc, 210);
  doc.getChannel(kCurrentChannel).m_nColumnNum = 21;
  doc.doRevertDocumentToSaved();
  EXPECT_EQ(doc._dataTableDictionary.size(), 21);
  EXPECT_EQ(cellAt(doc, 2, kAV)._nValue, 60);
  EXPECT_EQ(anchoredCells(doc), (std::vector<std::pair<int, int>>{{4, kF1}}));
  EXPECT_EQ(doc.m_bver50, 1);
}

TEST(Snapshots, RevertReadsTheFileAsAnotherProgramLeftIt) {
  TempDir dir;
  MyDocument doc = builtDocument(); // 20 frames
  std::string error;
  ASSERT_TRUE(doc.saveToURL(dir / "saved.stk", &error)) << error;
  // The document's own last save holds 21 frames. The 20 frames and the av of 12 expected below
  // can therefore come only from the bytes now in the file.
  appendCopyOfLastFrame(doc, 210);
  doc.getChannel(kCurrentChannel).m_nColumnNum = 21;
  ASSERT_TRUE(doc.saveToURL(dir / "saved.stk", &error)) << error;
  // Another program writes a table of 20 frames with a louder av over the file.
  MyDocument other = builtDocument();
  setValue(other, 2, kAV, 12);
  writeFileBytes(dir / "saved.stk", other.Save_STK_FileType50(1));
  doc.doRevertDocumentToSaved();
  EXPECT_EQ(doc._dataTableDictionary.size(), 21) << "20 frames and the header";
  EXPECT_EQ(cellAt(doc, 2, kAV)._nValue, 12);
}

TEST(Snapshots, ARevertOfAFileThatIsGoneOrNoParameterFileIsReportedWithItsName) {
  TempDir dir;
  MyDocument doc = builtDocument();
  std::string error;
  ASSERT_TRUE(doc.saveToURL(dir / "saved.stk", &error)) << error;
  // The unreadable file comes first and the missing one second, because the second pass removes
  // the file the first pass wrote.
  for (const bool gone : {false, true}) {
    if (gone)
      std::filesystem::remove(dir / "saved.stk");
    else
      writeFileBytes(dir / "saved.stk", "not a parameter file");
    try {
      doc.doRevertDocumentToSaved();
      FAIL() << "no error";
    } catch (const VeltranoError& e) {
      EXPECT_EQ(e.name, "Error in reading the revert file");
      EXPECT_NE(e.reason.find("saved.stk"), std::string::npos) << e.reason;
    }
    EXPECT_EQ(doc._dataTableDictionary.size(), 21) << "the table stays as it was";
  }
}
