/*
 * Pins down the text a document writes, as whole bytes or as chosen lines. Each test starts from
 * the built-in document, may change some cells or colours, and writes it in the file form or the
 * snapshot form. An argument of 1 writes all rows, 0 only the shown ones.
 */
#include "DocumentTestSupport.h"
#include "FrameReadout.h"
#include "document/VeltranoError.h"

#include <gtest/gtest.h>

TEST(StkWriter, BuiltInDocumentGivesTheFixtureBytes) {
  MyDocument doc = builtDocument();
  EXPECT_EQ(doc.Save_STK_FileType50(1), readFileBytes(fixturePath("builtin-v50.stk")));
  const std::vector<std::string> snapshot = splitLines(doc.Save_STK_FileType(1));
  EXPECT_EQ(snapshot[1], "1\t0\t0\t0\t0\t0\t0\t0\t0\t40\t");
}

TEST(StkWriter, WritingMarksTheDocumentChanged) {
  MyDocument doc = builtDocument();
  // Clears whatever building the document left behind, so the flag checked below comes from the
  // write alone.
  doc.updateChangeCount(MyDocument::Change::Cleared);
  doc.Save_STK_FileType50(1);
  EXPECT_TRUE(doc.isDocumentEdited());
}

TEST(StkWriter, AnchorsAreNamedInFilesAndCountedInSnapshots) {
  MyDocument doc = builtDocument();
  setAnchor(doc, 2, kF1, 1);  // f1 is the tenth shown row: position 31 + 9
  setAnchor(doc, 20, kF0, 1); // last frame: 19 * 31
  setAnchor(doc, 3, kF8, 1);  // hidden row: not an anchor of the file
  const std::vector<std::string> file = splitLines(doc.Save_STK_FileType50(1));
  EXPECT_EQ(file[1], "1\t2\t0\t0\t0\t0\t0\t0\t0\t50\t");
  // Anchors follow frame order, with frames counted from 0: frame 20 is written as 19.
  EXPECT_EQ(file[8], "f1,1\tf0,19\t");
  EXPECT_EQ(file[9].substr(0, 8), "f0\tav\tah");
  const std::vector<std::string> snapshot = splitLines(doc.Save_STK_FileType(1));
  EXPECT_EQ(snapshot[8], "40\t589\t");
}

TEST(StkWriter, TenAnchorsEndWithAnEmptyLineAndFifteenSplitTenAndFive) {
  for (int count : {10, 15}) {
    MyDocument doc = builtDocument();
    for (int k = 1; k <= count; ++k)
      setAnchor(doc, k, kAV, 1);
    const std::vector<std::string> file = splitLines(doc.Save_STK_FileType50(1));
    std::string first;
    for (int k = 0; k < 10; ++k)
      first += "av," + std::to_string(k) + "\t";
    EXPECT_EQ(file[8], first);
    EXPECT_EQ(file[9], count == 10 ? "" : "av,10\tav,11\tav,12\tav,13\tav,14\t");
    EXPECT_EQ(file[10].substr(0, 3), "f0\t");
  }
}

TEST(StkWriter, SaveSelectedOnlyWritesShownNamesAndValues) {
  MyDocument doc = builtDocument();
  const std::vector<std::string> file = splitLines(doc.Save_STK_FileType50(0));
  EXPECT_EQ(file[8], "f0\tav\tah\taf\ttl\tf5\tf4\tf3\tf2\tf1\tb5\tb4\tb3\tb2\tb1\tab\ta5f\ta4f\t"
                     "a3f\ta2f\ta1f\tb5f\tb4f\tb3f\tb2f\tb1f\tfnz\tbnz\tfnp\tbnp\tapv\t");
  EXPECT_EQ(file[9], "1000\t60\t0\t0\t0\t3700\t3250\t2500\t1500\t500\t200\t200\t150\t90\t60\t20\t"
                     "30\t30\t30\t30\t30\t500\t350\t320\t250\t180\t280\t90\t280\t90\t0\t");
  // Nine lines up to the names, 20 frames, and the empty string after the final CR LF.
  EXPECT_EQ(file.size(), 9u + 20u + 1u);
}

TEST(StkWriter, ColoursAreTruncatedAndHostileValuesStayInRange) {
  MyDocument doc = builtDocument();
  // 0.5 * 255 = 127.5 is cut to 127, huge values stop at the 32-bit limits, and NaN gives 0. Alpha
  // is not written, so the fourth field is the next colour's red.
  doc.m_bgColor[0] = {0.5, 1e300, -1e300, 1.0};
  doc.m_bgColor[1].red = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::string> file = splitLines(doc.Save_STK_FileType50(1));
  EXPECT_EQ(file[2].substr(0, 29), "127\t2147483647\t-2147483648\t0\t");
}

TEST(StkWriter, AFrameMissingFromTheTableIsAnError) {
  MyDocument doc = builtDocument();
  // At 10 ms a frame, key 100 is frame 10.
  eraseFrame(doc, "100");
  EXPECT_THROW(doc.Save_STK_FileType50(1), VeltranoError);
}
