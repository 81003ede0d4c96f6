/*
 * Gathers the document's settings, table size and interval into one request and runs the copy
 * synthesis on that same document.
 */
#include "CopyRun.h"

#include "copysynthesis/CopySynthesis.h"
#include "table/FrameColumns.h"

#include <algorithm>

std::size_t copySynthesizeModel(MyDocument& document, std::span<const float> model, double rate,
                                bool refine, int threads) {
  CopyAnalysisRequest request;
  request.samples = model;
  request.sampleRate = rate;
  request.settings = document.m_analysis;
  // One less than the column count, held at 0: 101 gives 100, and 0 does not become -1.
  request.frames = std::max(FrameColumns(document).count() - 1, 0);
  request.intervalMs = document.m_Channel[kCurrentChannel].updateIntervalMS();
  request.threads = threads;
  return copySynthesize(document, request, refine);
}
