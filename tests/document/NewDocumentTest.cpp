/*
 * Tests how buildFrameTable fills the frame table from its two sources: the built-in values for a
 * new document, and the staging grid when m_bReadFile is set. In both cases the table starts with
 * a header frame under key 0, followed by one frame per interval, so n frames give n + 1 entries.
 * The later tests cover the two ways a read document carries anchors, as counted positions or as
 * named entries, and which of them are dropped.
 */
#include "DocumentTestSupport.h"
#include "FrameReadout.h"
#include "document/VeltranoError.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Adding up the flags counts the shown rows only as long as each flag is 0 or 1.
int shownRows(const FrameCells& frame) {
  int n = 0;
  for (const ImageAndTextCell& cell : frame)
    n += cell._bSelected;
  return n;
}

// A document as a file reader leaves it: N frames of defaults in the staging grid.
MyDocument readDocument(std::int32_t frames) {
  // The column count has to be set before SetUpDataGridMemory, which sizes the grid from it. The
  // length of frames * 10 ms matches the built-in interval of 10 ms.
  MyDocument doc;
  doc.m_Channel[0].m_nColumnNum = frames;
  doc.m_Channel[0].m_dLengthMS = frames * 10.0;
  doc.SetUpDataGridMemory();
  doc.m_bReadFile = 1;
  return doc;
}

} // namespace

TEST(NewDocument, HasTwentyOneFramesOfBuiltInValues) {
  MyDocument doc;
  doc.buildFrameTable();
  const FrameTable& table = doc._dataTableDictionary;
  // 200 ms at 10 ms per frame gives 20 frames, plus the header frame.
  ASSERT_EQ(table.size(), 21);
  int k = 0;
  for (const auto& [key, frame] : keyedFrames(doc)) {
    EXPECT_EQ(key, std::to_string(10 * k++));
    EXPECT_EQ(shownRows(frame), 31);
  }
  const FrameCells header = frameAt(doc, "0");
  const FrameCells last = frameAt(doc, "200");
  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterDefinition& d = builtInParameters()[p];
    // The header frame shows the text 0 in every row, whatever the parameter's built-in value is.
    EXPECT_EQ(header[p].text, "0");
    EXPECT_EQ(header[p]._strName, d.strName);
    EXPECT_EQ(last[p]._nValue, d.nValue);
    EXPECT_EQ(last[p].text, std::to_string(d.nValue));
    EXPECT_EQ(last[p]._strDefinition, d.strDefinition);
    EXPECT_EQ(last[p]._nMinValue, d.nMinValue);
    EXPECT_EQ(last[p]._nMaxValue, d.nMaxValue);
    EXPECT_EQ(last[p]._bAnchor, 0);
  }
  EXPECT_EQ(last[kF0]._nValue, 1000);
  EXPECT_EQ(header[kSKEW]._strDefinition,
            " skew = Shewness of alternate periods in sample#/2 (0 - 40) ");
}

TEST(NewDocument, StartsWithTheDocumentedSettings) {
  MyDocument doc;
  const Channels& current = doc.getChannel(kCurrentChannel);
  EXPECT_EQ(current.m_nParameterNumber, 31);
  EXPECT_EQ(current.m_dLengthMS, 200.0);
  EXPECT_EQ(current.m_nUpdateIntervalMS, 10);
  EXPECT_EQ(current.m_nColumnNum, 20);
  EXPECT_EQ(current.m_dSampleRate, 11025.0);
  EXPECT_EQ(doc.getChannel(kFactoryChannel).m_Parameters, builtInParameters());
  EXPECT_EQ(doc.m_analysis.m_nFFTAppliedWindowLength, 23);
  EXPECT_EQ(doc.m_analysis.m_nFFTfrequencyRange, 5000);
  EXPECT_EQ(doc.m_analysis.m_nSpecfrequencyRange, 5000);
  EXPECT_EQ(doc.m_analysis.m_nLPCNumberofCoefficients, 14);
  EXPECT_EQ(doc.m_analysis.m_nSpecLPCNumberofCoefficients, 14);
  EXPECT_EQ(AnalysisSettings::forSampleRate(22050).m_nLPCNumberofCoefficients, 26);
  EXPECT_EQ(AnalysisSettings::forSampleRate(22050).m_nFFTfrequencyRange, 11000);
  EXPECT_FALSE(doc.canUndo());
  EXPECT_FALSE(doc.canRedo());
  EXPECT_EQ(doc.m_bSaveAll, 1);
  // The valid channels are 0 to 3; the index just past them throws.
  EXPECT_THROW(doc.getChannel(4), std::out_of_range);
}

TEST(NewDocument, RowsTakeTheirGroupColourAndF0StaysWhite) {
  MyDocument doc;
  // Each group gets its own red component, so a row coloured from the wrong group cannot match.
  for (int g = 1; g <= 8; ++g)
    doc.m_bgColor[g] = {g / 10.0, 0.5, 0.25, 1.0};
  doc.m_bgColor[0] = {0.0, 0.0, 0.0, 1.0}; // f0 must not pick this up
  doc.buildFrameTable();
  const std::vector<std::pair<int, int>> rowsAndGroups = {
      {kF0, 0},  {kAV, 1},  {kTL, 1},  {kF8, 2},  {kF1, 2},  {kB8, 3},  {kB1, 3}, {kAB, 4},
      {kA8F, 5}, {kA1F, 5}, {kB8F, 6}, {kB1F, 6}, {kFNZ, 7}, {kBNP, 7}, {kOQ, 8}, {kGAIN, 8}};
  for (const auto& [row, group] : rowsAndGroups) {
    const RGBAColor expected = group == 0 ? RGBAColor::white() : doc.m_bgColor[group];
    // Looks at the header, the first and the last frame, since the colour has to be set in all of
    // them.
    for (const char* key : {"0", "10", "200"})
      EXPECT_EQ(frameAt(doc, key)[row]._nsbgColor, expected) << row << " " << key;
  }
}

TEST(NewDocument, ValuesComeFromTheBuiltInValueNotTheConfiguredDefault) {
  MyDocument doc;
  doc.m_Channel[0].m_Parameters[kAV].nDefaultValue = 55;
  doc.buildFrameTable();
  const ImageAndTextCell cell = frameAt(doc, "10")[kAV];
  // The configured default of 55 reaches the cell's default field, while its value stays at the
  // built-in 60. A read document differs: there the default fills the grid.
  EXPECT_EQ(cell._nValue, 60);
  EXPECT_EQ(cell._nDefaultValue, 55);
}

TEST(NewDocument, IntervalBelowOneBecomesTenAndIsStoredBack) {
  MyDocument doc;
  doc.m_Channel[0].m_nUpdateIntervalMS = 0;
  doc.buildFrameTable();
  EXPECT_EQ(doc.m_Channel[0].m_nUpdateIntervalMS, 10);
  // The last key shows that the corrected interval was also used for this build: 20 frames of 10
  // ms end at 200.
  EXPECT_EQ(doc._dataTableDictionary.key(doc._dataTableDictionary.size() - 1), "200");
}

TEST(ReadDocument, FramesComeFromTheStagingGridWhichIsThenFreed) {
  MyDocument doc = readDocument(3);
  doc.m_Channel[0].m_Parameters[kAV].nDefaultValue = 55;
  // A second call refills the grid, because the helper's first call ran before the default became
  // 55.
  doc.SetUpDataGridMemory();
  // Three frames and two spare rows make five. Only the frame rows receive the defaults.
  ASSERT_EQ(doc.m_Channel[0].m_snppDataImage_Col_Row.size(), 5u);
  EXPECT_EQ(doc.m_Channel[0].m_snppDataImage_Col_Row[2][kAV], 55);
  EXPECT_EQ(doc.m_Channel[0].m_snppDataImage_Col_Row[3][kAV], 0); // the two spare rows
  EXPECT_EQ(doc.m_Channel[0].m_snppDataImage_Col_Row[0][48], 0);
  // Grid rows count from 0 and frames from 1, so row 1 becomes frame 2, found under key 20.
  doc.m_Channel[0].m_snppDataImage_Col_Row[1][kF0] = -1234;
  doc.buildFrameTable();
  EXPECT_EQ(doc._dataTableDictionary.size(), 4);
  EXPECT_EQ(frameAt(doc, "20")[kF0]._nValue, -1234);
  EXPECT_EQ(frameAt(doc, "20")[kF0].text, "-1234");
  EXPECT_EQ(frameAt(doc, "30")[kAV]._nValue, 55);
  EXPECT_EQ(frameAt(doc, "30")[kAV]._mColor, RGBColor{});
  EXPECT_TRUE(doc.m_Channel[0].m_snppDataImage_Col_Row.empty());
}

TEST(ReadDocument, CountedAnchorPositionsMarkTheNthShownRow) {
  MyDocument doc = readDocument(4);
  Channels& c = doc.m_Channel[0];
  const int P = c.m_nParameterNumber; // 31
  // 2P + 3: the fourth shown row (af) of frame 3; 4P: no such frame; -1: nothing.
  c.m_pAnchorPosition = {2 * P + 3, 0, 4 * P, -1, P + 30};
  c.m_nNumberofAnchors = 5;
  doc.buildFrameTable();
  // The 31st shown row is apv, the last shown parameter.
  EXPECT_EQ(anchoredCells(doc), (std::vector<std::pair<int, int>>{{1, kF0}, {2, kAPV}, {3, kAF}}));
}

TEST(ReadDocument, CountedPositionsWithNoShownRowMarkNothing) {
  MyDocument doc = readDocument(2);
  // With no shown parameters, a position has no row length to be split by, so both positions must
  // be dropped.
  doc.m_Channel[0].m_nParameterNumber = 0;
  doc.m_Channel[0].m_pAnchorPosition = {0, 3};
  doc.m_Channel[0].m_nNumberofAnchors = 2;
  doc.buildFrameTable();
  EXPECT_TRUE(anchoredCells(doc).empty());
}

TEST(ReadDocument, NamedAnchorsMarkShownCellsAndSkipMalformedEntries) {
  MyDocument doc = readDocument(4);
  // Selects the named entries. Each holds a parameter name and a frame index from 0, both as text,
  // so index 3 means frame 4, the last one here.
  doc.m_bver50 = 1;
  auto& anchors = doc.m_Channel[0].m_AnchorPositionDict;
  anchors["0"] = {"f1", "0"};  // frame 1
  anchors["1"] = {"f2"};       // one element: skipped
  anchors["2"] = {"av", "3"};  // the last frame
  anchors["3"] = {"av", "4"};  // past the last frame: ignored
  anchors["4"] = {"f8", "1"};  // hidden row: not anchored
  anchors["5"] = {"f3", "-1"}; // before the first frame: ignored
  doc.buildFrameTable();
  // Of the six entries only two survive; each of the others breaks one rule, and none of them
  // stops the build.
  EXPECT_EQ(anchoredCells(doc), (std::vector<std::pair<int, int>>{{1, kF1}, {4, kAV}}));
}
