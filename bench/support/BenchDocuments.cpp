/*
 * Lays out a frame table for the requested length, then overwrites its pitch and first-formant
 * rows with values computed from the frame number alone, so equal arguments give equal tables.
 */
#include "BenchDocuments.h"

#include "document/ParameterDefinition.h"

MyDocument movingVowelDocument(double seconds, bool highRate) {
  MyDocument doc;
  Channels& current = doc.m_Channel[kCurrentChannel];
  current.m_dLengthMS = seconds * 1000.0;
  current.m_nColumnNum =
      static_cast<std::int32_t>(current.m_dLengthMS / current.updateIntervalMS());
  current.m_Parameters[kB7F].bSelected = highRate ? 1 : 0;
  doc.buildFrameTable();
  FrameTable& table = doc._dataTableDictionary;
  for (std::int32_t frame = 0; frame < table.size(); ++frame) {
    // Pitch climbs by 7 within 900 to 1499 and wraps: frame 85 gives 1495, frame 86 gives 902.
    table.setValue({frame, kF0}, 900 + (frame * 7) % 600);
    table.setValue({frame, kF1}, 400 + (frame * 13) % 500);
  }
  return doc;
}
