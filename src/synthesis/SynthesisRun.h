#pragma once

#include "KlattCarryState.h"
#include "KlattTypes.h"
#include "document/MemoryBlock.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class MyDocument;
struct Channels;

// The engine settings of a run on channel 0: natural source, quiet, no flutter, the structure
// from m_bCascade_Parallel, and 22050 Hz with eight cascade formants when any sixth-to-eighth
// formant parameter is shown (11025 Hz and five otherwise). Stores the rate choice and a
// repaired interval in the channel. Throws VeltranoError("Error in synthesis", ...) for a frame
// interval above kMaxFrameIntervalMS.
klatt_global_t configureSynthesis(Channels& current);

// What a run needs, copied out of the document, so that it can run on another thread while the
// table goes on changing: the engine settings and the audible frames in time order.
struct SynthesisInput {
  klatt_global_t settings{};
  std::vector<std::optional<klatt_frame_t>> frames; // empty where the table lacks the frame
  std::size_t signalBytes = 0;                      // of the new signal's block
  double fileLength = 0.0;                          // samples, as the channel records them
  // Frames whose gain lay above kLoudestGainDB, which the engine would have made silent: they
  // are synthesized at kLoudestGainDB.
  std::size_t gainLimitedFrames = 0;
};

// The loudest gain the engine renders (dB); above it the output stage falls silent.
inline constexpr std::int32_t kLoudestGainDB = 90;

// A finished run's signal, waiting to become channel 0.
struct SynthesisResult {
  SharedBlock samples;
  double sampleRate = 0.0;
  double fileLength = 0.0;
  // How many of its samples the engine's output stage clipped to -32768 or 32767 (full scale),
  // for the user to be told: 0 for a clean run.
  std::size_t clippedSamples = 0;
  std::size_t gainLimitedFrames = 0; // as the input had them
};

// Synthesizing channel 0 in three steps: copy what the run needs (on the document's thread),
// run the engine (on any thread), and install the signal (on the document's thread again),
// keeping the signal from before the run in channel 1 (a copy of the new one after a document's
// first run). `carry` is the engine state that runs on from earlier runs. Nothing of the
// document changes until the install, and every failure to get memory comes before it, as
// VeltranoError(kMemoryError, "Unable to allocate memory").
// The run checks `stop` before each frame: a stopped run ends there, its signal silent from that
// frame on and the carry state as the last frame left it; whoever stopped it drops its result.
SynthesisInput prepareSynthesis(MyDocument& doc);
SynthesisResult runSynthesis(const SynthesisInput& input, KlattCarryState& carry, std::ostream& log,
                             std::stop_token stop = {});
void installSynthesis(MyDocument& doc, SynthesisResult result, std::ostream& log);

// What a run that clipped says of it: "the synthesis clipped N of M samples at full scale: ..."
// with what to do about it.
std::string clippingNote(std::size_t clippedSamples, double signalSamples);
// What a run says of gains it limited: "the gain of N frames lay above 90 dB ...".
std::string gainLimitNote(std::size_t gainLimitedFrames);
// The warnings a finished run gives the user, one line each (clipping, limited gains); none for
// a clean run.
std::vector<std::string> synthesisWarnings(const SynthesisResult& result);

// The three steps at once, logging to `log`; returns the run's warnings (synthesisWarnings).
std::vector<std::string> Synthesize(MyDocument& doc, KlattCarryState& carry, std::ostream& log);
