#pragma once

#include "KlattCarryState.h"
#include "KlattTypes.h"

#include <iosfwd>

class MyDocument;
struct Channels;

// The engine settings of a run on channel 0: natural source, quiet, no flutter, the structure
// from m_bCascade_Parallel, and 22050 Hz with eight cascade formants when any sixth-to-eighth
// formant parameter is shown (11025 Hz and five otherwise). Stores the rate choice and a
// repaired interval in the channel. Throws VeltranoError("Memory Error", ...) when a frame
// would not fit in memory.
klatt_global_t configureSynthesis(Channels& current);

// Synthesizes the frame table into channel 0 at the configured rate, keeping the previous
// signal in channel 1 (a copy of the new one after a document's first run). `carry` is the
// engine state that runs on from earlier runs. Logs to `log`; throws VeltranoError("Memory
// Error", "Unable to allocate memory") when the memory cannot be had.
void Synthesize(MyDocument& doc, KlattCarryState& carry, std::ostream& log);

// The workstation's run: the process-wide carry state, held under its lock, and standard error.
void SynthesizeWithWorkstationState(MyDocument& doc);
