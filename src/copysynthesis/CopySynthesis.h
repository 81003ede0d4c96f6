#pragma once

#include "document/AnalysisSettings.h"
#include "document/MyDocument.h"
#include "document/ParameterDefinition.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <vector>

// Copy synthesis: a model recording turned into the values of every table frame, so that the
// table resynthesizes the recording. Each table frame is analysed at its own time (frame i,
// counted from 0, at the centre (i + 1/2) x interval of the stretch it sounds), whatever the
// recording's length:
//   - f0 (0.1 Hz) from the pitch tracker, refined to a fraction of a sample by the
//     autocorrelation peak near its period; voicing per frame from the track;
//   - f1 ... f5 and b1 ... b5 from the LPC poles through the dynamic-programming formant tracker
//     (rising, gaps interpolated);
//   - av where voiced, af (fricatives, the parallel amplitudes shaping the noise) or ah
//     (aspiration) where unvoiced but not silent, from the recording's level and spectrum; the
//     open phase (oq) a fixed share of each period;
//   - a1f ... a5f from the LPC envelope at the formants;
//   - then the levels and, where voiced, the spectral tilt (tl) are matched to the recording's,
//     frame by frame, by synthesizing the table and measuring it, and one gain for the whole table
//     keeps the synthesis from clipping.

// The values of one table frame by parameter index, for the parameters copy synthesis fills.
using CopyFrame = std::array<std::int32_t, kParameterCount>;

// The parameters copy synthesis writes into every frame.
inline constexpr std::array<int, 23> kCopiedParameters = {
    kOQ, kTL, kF0, kAV, kAH,  kAF,  kF1,  kF2,  kF3,  kF4, kF5,  kB1,
    kB2, kB3, kB4, kB5, kA1F, kA2F, kA3F, kA4F, kA5F, kAB, kGAIN};

struct CopyAnalysisRequest {
  std::span<const float> samples; // the model, full scale +-1
  double sampleRate = 0.0;        // Hz, at most the synthesis rate
  AnalysisSettings settings;      // the pitch search's settings are used
  std::int32_t frames = 0;        // table frames to fill
  double intervalMs = 10.0;       // the table's frame interval
  int threads = 0;                // for the pitch track; 0 = every core
};

// Told how far a step (analysis, matching, refinement) has come, in percent (0 ... 100), from
// the thread it runs on.
using CopyProgress = std::function<void(int percent)>;

// The analysed values of every frame, before the levels are matched (frame i at index i). A
// stop requested through `stop` ends the run early with frames that are not to be used.
std::vector<CopyFrame> analyseForCopy(const CopyAnalysisRequest& request, std::stop_token stop = {},
                                      const CopyProgress& progress = {});

struct CopySynthesisResult {
  std::vector<CopyFrame> frames;
  std::size_t clippedSamples = 0; // of the last synthesis of the matched table
};

// Writes `frames` into the table of `scratch` (a document with the table to fill: frame i + 1
// takes frames[i]), then matches av, af, ah and tl to the recording's frames by synthesizing
// and measuring, and lowers the gain of every frame until the synthesis does not clip. The
// scratch document may be a copy made for a background run.
CopySynthesisResult matchCopyLevels(MyDocument& scratch, std::vector<CopyFrame> frames,
                                    const CopyAnalysisRequest& request, std::stop_token stop = {},
                                    const CopyProgress& progress = {});

// The optional refinement, analysis by synthesis: in each voiced frame of a matched table the
// bandwidths b1 ... b5 and the tilt tl are moved a step at a time, a step kept where it brings
// the frame's LPC envelope nearer the recording's; then the levels are matched again.
CopySynthesisResult refineCopy(MyDocument& scratch, std::vector<CopyFrame> frames,
                               const CopyAnalysisRequest& request, std::stop_token stop = {},
                               const CopyProgress& progress = {});

// Enters the frames into the document's table (frame i + 1 takes frames[i]), each value
// limited to its parameter's range.
void writeCopyFrames(MyDocument& document, const std::vector<CopyFrame>& frames);

// Analysis, level matching and (when `refine`) the refinement, entered into the document;
// returns the clipped samples of the last synthesis.
std::size_t copySynthesize(MyDocument& document, const CopyAnalysisRequest& request,
                           bool refine = false);
