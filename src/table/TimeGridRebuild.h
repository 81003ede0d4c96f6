#pragma once

#include "TableUpdate.h"
#include "document/MyDocument.h"

// Lays the frame table out on the time grid of the document's pending file settings
// (m_dNewSampleRate, m_dNewLengthMS, m_nNewUpdateIntervalMS), which the caller sets first.
class TimeGridRebuild {
public:
  explicit TimeGridRebuild(MyDocument& document) : m_document(document) {}

  // Frames that exist at a time of the new grid keep their cells; when the new grid has more
  // frames, each old frame goes to the new frame at or before its time (the later old frame
  // wins) and the new frames in between take the old frame at or before their time (the first
  // old frame before it); otherwise each new frame takes the old frame at or before their time.
  // Frames past the old table's end that receive nothing get the definitions' values. The length
  // is kept as entered even when it is not a multiple of the interval. The new table is built
  // aside and swapped in whole. One undo step.
  TableUpdate saveoptionsFile();
  // The same, with the new frames past the old table's end copies of its last frame.
  TableUpdate layOutCopyingTheLastFrame();

private:
  TableUpdate rebuild(bool copyPastTheEnd);

  MyDocument& m_document;
};
