/*
 * Checks what saving, reverting and exporting do to the disk and to the document's own state. A
 * successful save adopts the path and keeps the written bytes in _fileData, from which a revert
 * restores the document. An export writes a file too but leaves path, bytes and edited state
 * alone, and a failed save must leave both the old file and the document as they were.
 */
#include "DocumentTestSupport.h"
#include "FrameReadout.h"
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Counts direct children only, without descending; the empty braces become the end iterator.
std::size_t entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

} // namespace

TEST(DocumentSave, WritesTheFileFormAndOffersRevert) {
  TempDir dir;
  MyDocument doc = builtDocument();
  setValue(doc, 3, kF1, 640);
  std::string error;
  ASSERT_TRUE(doc.saveToURL(dir / "a.stk", &error)) << error;
  EXPECT_EQ(readFileBytes(dir / "a.stk"), doc.Save_STK_FileType50(1));
  EXPECT_EQ(doc._fileData, readFileBytes(dir / "a.stk"));
  EXPECT_EQ(doc.fileURL, dir / "a.stk");
  EXPECT_TRUE(doc.canRevert());
  EXPECT_EQ(entries(dir.path()), 1u);

  // Marks the document edited first, so that the check below proves the save cleared the mark.
  doc.updateChangeCount(MyDocument::Change::Done);
  ASSERT_TRUE(doc.saveToURL(dir / "a.stk", &error)) << error;
  EXPECT_FALSE(doc.isDocumentEdited());

  // Value, frame count and column count all change after the save, so the revert has to undo each
  // of them. No buildFrameTable call follows it: the table is ready when the revert returns.
  setValue(doc, 3, kF1, 700);
  appendCopyOfLastFrame(doc, 210);
  doc.getChannel(kCurrentChannel).m_nColumnNum = 21;
  doc.doRevertDocumentToSaved();
  EXPECT_EQ(doc._dataTableDictionary.size(), 21);
  EXPECT_EQ(cellAt(doc, 3, kF1)._nValue, 640);
}

TEST(DocumentSave, SelectedOnlyStaysUntilAFullFileIsRead) {
  TempDir dir;
  MyDocument doc = builtDocument();
  doc.m_bSaveAll = 0;
  std::string error;
  ASSERT_TRUE(doc.saveToURL(dir / "shown.stk", &error)) << error;
  MyDocument reopened;
  ASSERT_TRUE(reopened.readFromData(readFileBytes(dir / "shown.stk"), "stk", &error)) << error;
  EXPECT_EQ(reopened.m_bSaveAll, 0);
  // readFromData does not leave a finished frame table, so it is built before saving again.
  reopened.buildFrameTable();
  ASSERT_TRUE(reopened.saveToURL(dir / "again.stk", &error)) << error;
  EXPECT_EQ(readFileBytes(dir / "again.stk"), readFileBytes(dir / "shown.stk"));
  ASSERT_TRUE(reopened.readFromData(readFileBytes(fixturePath("builtin-v50.stk")), "stk", &error));
  EXPECT_EQ(reopened.m_bSaveAll, 1);
}

TEST(DocumentSave, AFailedSaveIsReportedAndLeavesTheOldFile) {
  TempDir dir;
  writeText(dir / "old.stk", "old contents");
  MyDocument doc = builtDocument();
  // A name outside ASCII makes the save fail before old.stk is replaced.
  changeCellRow(doc, addressOf(doc, "0", kAV),
                [](CellRow& row) { row._strName = SharedText("\xc3\xa4v"); });
  std::string error;
  EXPECT_FALSE(doc.saveToURL(dir / "old.stk", &error));
  EXPECT_NE(error.find("ASCII"), std::string::npos) << error;
  EXPECT_EQ(readFileBytes(dir / "old.stk"), "old contents");
  EXPECT_FALSE(doc.canRevert());
  EXPECT_TRUE(doc.fileURL.empty());

  // A folder with something in it cannot be replaced by a file, so this save fails at its target.
  fs::create_directory(dir / "taken.stk");
  writeText(dir / "taken.stk" / "inside", "x");
  MyDocument plain = builtDocument();
  EXPECT_FALSE(plain.saveToURL(dir / "taken.stk", &error));
  EXPECT_NE(error.find("taken.stk"), std::string::npos) << error;
  // The two entries are old.stk and taken.stk; the file inside the folder is not counted.
  EXPECT_EQ(entries(dir.path()), 2u); // no temporary file left behind
  EXPECT_FALSE(plain.saveToURL(dir / "missing" / "a.stk", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST(DocumentSave, AnExportOfTheShownParametersLeavesTheDocumentAsItWas) {
  TempDir dir;
  MyDocument doc = builtDocument();
  std::string error;
  ASSERT_TRUE(doc.saveToURL(dir / "whole.stk", &error)) << error;
  const std::string saved = doc._fileData;
  // Both states are tried because an export must neither clear the edited mark nor set it.
  for (const bool edited : {false, true}) {
    doc.updateChangeCount(edited ? MyDocument::Change::Done : MyDocument::Change::Cleared);
    ASSERT_TRUE(doc.exportSelectedToURL(dir / "shown.stk", &error)) << error;
    EXPECT_EQ(doc.isDocumentEdited(), edited);
    const std::string exported = readFileBytes(dir / "shown.stk");
    EXPECT_EQ(exported, doc.Save_STK_FileType50(0));
  }
  EXPECT_EQ(doc.fileURL, dir / "whole.stk");
  EXPECT_EQ(doc._fileData, saved) << "a revert reads the saved file";
  EXPECT_EQ(doc.m_bSaveAll, 1);

  EXPECT_FALSE(doc.exportSelectedToURL(dir / "no" / "such" / "shown.stk", &error));
  EXPECT_NE(error.find("shown.stk"), std::string::npos) << error;
  EXPECT_EQ(doc.fileURL, dir / "whole.stk");
}
