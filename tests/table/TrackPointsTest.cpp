/*
 * Checks the points a user places on a parameter track and the edit that writes them into a table
 * row. TrackPoints keeps the points sorted by frame and interpolates a line between them;
 * commitTrackPoints then writes that line and its anchors into one row of a document. The first
 * two tests need no document. The commit tests build a small table, commit, and read values and
 * anchors back through the shared helpers.
 */
#include "table/TrackPoints.h"

#include "FrameGridCheck.h"
#include "TableDocuments.h"
#include "document/VeltranoError.h"
#include "table/TableInterpolation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

TEST(TrackPoints, StayInFrameOrderOnePerFrameWhateverOrderTheyArePlacedIn) {
  TrackPoints points;
  points.place({5, 50});
  points.place({1, 10});
  // place() returns the index where the point ends up, not a count: frame 3 falls between frames 1
  // and 5, so index 1.
  EXPECT_EQ(points.place({3, 30}), 1u);
  EXPECT_EQ(points.place({3, 33}), 1u) << "a point at a taken frame takes its value";
  EXPECT_THAT(points.points(),
              ElementsAre(TrackPoint{1, 10}, TrackPoint{3, 33}, TrackPoint{5, 50}));
  // Dragged past its neighbour, a point takes its place in the order.
  EXPECT_EQ(points.move(0, {4, 40}), 1u);
  EXPECT_THAT(points.points(),
              ElementsAre(TrackPoint{3, 33}, TrackPoint{4, 40}, TrackPoint{5, 50}));
  // An index past the end is refused with nullopt here and ignored by remove(9) below; the
  // ElementsAre after them shows that neither call disturbs the points.
  EXPECT_EQ(points.move(7, {1, 1}), std::nullopt);
  points.remove(1);
  points.remove(9);
  EXPECT_THAT(points.points(), ElementsAre(TrackPoint{3, 33}, TrackPoint{5, 50}));
}

TEST(TrackPoints, TheLineBetweenThemIsTheTablesInterpolation) {
  TrackPoints points;
  points.place({1, 1000});
  points.place({4, 1300});
  points.place({6, 1000});
  EXPECT_THAT(points.line(),
              ElementsAre(TrackPoint{1, 1000}, TrackPoint{2, 1100}, TrackPoint{3, 1200},
                          TrackPoint{4, 1300}, TrackPoint{5, 1150}, TrackPoint{6, 1000}));
  // The step is -10/3, giving 106.67 and 103.33, cut to 106 and 103. A distance of 3 frames has
  // two frames in between, and a distance of 1 has none, hence the empty result below.
  EXPECT_THAT(valuesBetween(110, 100, 3), ElementsAre(106, 103)) << "truncated toward zero";
  EXPECT_TRUE(valuesBetween(1, 2, 1).empty());
}

TEST(CommitTrackPoints, WritesTheStraightLinesAsOneEditWhoseUndoRestoresTheTable) {
  MyDocument document = tableDocument(10);
  setRow(document, kF0, {900, 900, 900, 900, 900, 900, 900, 900, 900, 900});
  anchor(document, kF0, {2, 5, 9});
  const std::vector<int> before = rowValues(document, kF0);
  TrackPoints points;
  points.place({3, 1000});
  points.place({5, 1400});
  points.place({8, 800});

  // From 3 to 5 the line rises 200 a frame (1000, 1200, 1400), then falls 200 a frame to 800 at
  // frame 8. The old anchor at 5 survives because a point lies there; 2 and 9 lie outside the
  // span.
  const TableUpdate update = commitTrackPoints(document, kF0, points);

  EXPECT_EQ(update, (TableUpdate{.view = TableUpdate::View::Reload, .synthesize = true}));
  EXPECT_THAT(rowValues(document, kF0),
              ElementsAreArray({900, 900, 1000, 1200, 1400, 1200, 1000, 800, 900, 900}));
  // The points are the row's anchors between the first and the last; outside, anchors stay.
  EXPECT_THAT(anchoredFrames(document, kF0), ElementsAre(2, 3, 5, 8, 9));
  EXPECT_TRUE(document.isDocumentEdited());
  EXPECT_TRUE(frameGridHolds(document));

  // A single undo must bring back both the values and the anchors, so the commit may not record
  // them as separate edits.
  document.doUndo();
  EXPECT_THAT(rowValues(document, kF0), ElementsAreArray(before));
  EXPECT_THAT(anchoredFrames(document, kF0), ElementsAre(2, 5, 9));
}

TEST(CommitTrackPoints, KeepsThePointsWithinTheRangeAndIgnoresFramesOutsideTheTable) {
  MyDocument document = tableDocument(4);
  setRow(document, kF0, {1000, 1000, 1000, 1000});
  TrackPoints points;
  points.place({1, 100});   // below f0's minimum of 500
  points.place({3, 99999}); // above its maximum of 5000
  points.place({7, 1000});  // past the last frame
  commitTrackPoints(document, kF0, points);
  // Points are clamped before the line is drawn: frame 2 is the middle of 500 and 5000, which is
  // 2750. Clamping afterwards would give 5000 there. Frame 4 keeps 1000, so no line runs from
  // frame 3 towards the dropped point at 7.
  EXPECT_THAT(rowValues(document, kF0), ElementsAre(500, 2750, 5000, 1000));

  MyDocument untouched = tableDocument(4);
  TrackPoints outside;
  outside.place({9, 1000});
  // With no point inside the table there is no edit at all: an empty update and no undo step.
  EXPECT_EQ(commitTrackPoints(untouched, kF0, outside), TableUpdate{});
  EXPECT_FALSE(untouched.canUndo());
  EXPECT_THROW(commitTrackPoints(untouched, 48, points), VeltranoError);
}

} // namespace
