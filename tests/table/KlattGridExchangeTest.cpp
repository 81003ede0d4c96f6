/*
 * Converts frame tables to a KlattGrid with klattGridOf() and back with applyKlattGrid(), and
 * checks what survives the trip. The export puts its points at the middles of the frames, in
 * seconds; the import lays out a table as long as the grid and fills its rows from the points.
 * Rows without points keep the laid-out values, and a grid too long for a table is refused with
 * the table left as it was.
 */
#include "table/KlattGridExchange.h"

#include "TableDocuments.h"
#include "document/VeltranoError.h"
#include "table/ApplySettings.h"

#include <gtest/gtest.h>

namespace {

// The parameters that a KlattGrid holds (five cascade formants at 11025 Hz).
const std::vector<int> kExchanged = {kF0,  kAV,  kAH,  kAF,  kTL,  kF5,  kF4,  kF3,  kF2,
                                     kF1,  kB5,  kB4,  kB3,  kB2,  kB1,  kAB,  kA6F, kA5F,
                                     kA4F, kA3F, kA2F, kA1F, kB6F, kB5F, kB4F, kB3F, kB2F,
                                     kB1F, kFNZ, kBNZ, kFNP, kBNP, kOQ,  kANV, kATU};

// A table whose exchanged rows all move from frame to frame within their ranges; amplitudes
// reach 0, which is silence.
MyDocument movingTable(int frames) {
  MyDocument document = tableDocument(frames);
  const ParameterSet& p = document.getChannel(kCurrentChannel).m_Parameters;
  for (int row : kExchanged) {
    // k stays below `frames`, so a row starts at its minimum and stops short of its maximum: a
    // range of 0 to 87 over 30 frames gives 0, 2, 5 and ends at 84.
    std::vector<int> values;
    for (int k = 0; k < frames; ++k)
      values.push_back(p[row].nMinValue + (p[row].nMaxValue - p[row].nMinValue) * k / frames);
    setRow(document, row, values);
  }
  // Must follow the loop, which also fills this row.
  setRow(document, kOQ, std::vector<int>(frames, 20)); // an open phase the pitch allows
  return document;
}

TEST(KlattGridExchange, ATableComesBackFromItsGridUnchanged) {
  MyDocument exported = movingTable(30);
  const KlattGrid grid = klattGridOf(exported);
  EXPECT_DOUBLE_EQ(grid.end, 0.3);
  ASSERT_EQ(grid.pitch.points.size(), 30u);
  EXPECT_DOUBLE_EQ(grid.pitch.points[2].time, 0.025);       // the middle of frame 3
  EXPECT_EQ(grid.voicingAmplitude.points[0].value, -120.0); // av 0: silence

  // Starts with 5 frames, so the import has to lay out 30 itself; the header makes the size 31.
  MyDocument imported = tableDocument(5);
  applyKlattGrid(imported, grid);
  ASSERT_EQ(imported._dataTableDictionary.size(), 31);
  for (int row : kExchanged)
    EXPECT_EQ(rowValues(imported, row), rowValues(exported, row)) << "row " << row;
}

TEST(KlattGridExchange, WhatAGridLacksKeepsTheValuesOfTheLaidOutTable) {
  MyDocument exported = movingTable(10);
  setRow(exported, kAPV, std::vector<int>(10, 55));
  setRow(exported, kSKEW, std::vector<int>(10, 30));
  KlattGrid grid = klattGridOf(exported);
  grid.spectralTilt.points.clear();

  MyDocument imported;
  imported.buildFrameTable();
  // Copied before the import and then laid out for 100 ms, the length of ten frames, as the
  // reference for the rows the grid lacks.
  MyDocument laidOut = imported;
  FileSettings file = FileSettings::of(laidOut);
  file.lengthMS = 100;
  applyFileSettings(laidOut, file);
  applyKlattGrid(imported, grid);
  for (int row : {kAPV, kSKEW, kGAIN, kTL})
    EXPECT_EQ(rowValues(imported, row), rowValues(laidOut, row)) << "row " << row;
}

TEST(KlattGridExchange, AFrameWithoutF0HasNoPitchPointAndSilentVoicing) {
  MyDocument document = movingTable(5);
  setRow(document, kAV, std::vector<int>(5, 60));
  document._dataTableDictionary.setValue({3, kF0}, 0);
  const KlattGrid grid = klattGridOf(document);
  // Pitch skips the unvoiced frame 3, so its index 2 is frame 4 at 35 ms; voicing keeps a point
  // for frame 3, so its index 2 is frame 3.
  ASSERT_EQ(grid.pitch.points.size(), 4u);
  EXPECT_DOUBLE_EQ(grid.pitch.points[2].time, 0.035);
  EXPECT_EQ(grid.voicingAmplitude.points[2].value, -120.0);
  EXPECT_EQ(grid.voicingAmplitude.points[3].value, 60.0);
}

TEST(KlattGridExchange, ValuesBeyondTheRangesAreLimitedAndMakeNoAnchors) {
  MyDocument document = tableDocument(4);
  Channels& channel = document.getChannel(kCurrentChannel);
  // Typed values become anchors with this setting on; imported ones must not.
  channel.m_bDoAnchor = 1;
  KlattGrid grid;
  grid.end = 0.04;
  // f0 counts tenths of a hertz, so these are 200, below the minimum of 500, and 90000.
  grid.pitch.points = {{0.005, 20.0}, {0.035, 9000.0}}; // 20 Hz ... 9 kHz
  applyKlattGrid(document, grid);
  const ParameterDefinition& f0 = channel.m_Parameters[kF0];
  const std::vector<int> values = rowValues(document, kF0);
  EXPECT_EQ(values.front(), f0.nMinValue);
  EXPECT_EQ(values.back(), f0.nMaxValue);
  EXPECT_TRUE(anchoredFrames(document, kF0).empty());
}

TEST(KlattGridExchange, AGridTooLongForATableChangesNothing) {
  MyDocument document = movingTable(6);
  const std::string before = document.Save_STK_FileType50(1);
  KlattGrid grid = klattGridOf(document);
  grid.end = 1e7; // seconds
  try {
    applyKlattGrid(document, grid);
    FAIL() << "accepted";
  } catch (const VeltranoError& e) {
    EXPECT_EQ(e.name, kFileSettingsError);
  }
  EXPECT_EQ(document.Save_STK_FileType50(1), before);
}

} // namespace
