/*
 * Computes the pitch track of one input, from its model signal or its synthesis, and prints it as
 * CSV rows of time and frequency. A problem with the settings is reported but does not stop the
 * run: the table is still written and the exit code stays 0.
 */
#include "AnalysedSignal.h"
#include "Commands.h"
#include "CsvRows.h"
#include "dsp/PitchTrack.h"

int runPitch(CommandArgs args, CommandStreams& io) {
  const bool synthesized = args.takeFlag("--synth");
  const std::vector<std::string> inputs = args.positionals();
  if (inputs.size() != 1) throw UsageError("usage: veltrano-cli pitch IN [--synth]");
  const AnalysedSignal signal(args, inputs[0], io,
                              synthesized ? AnalysedSignal::Source::Synthesis
                                          : AnalysedSignal::Source::Model);
  const std::string problem = pitchSettingsProblem(signal.sampleRate(), signal.settings());
  if (!problem.empty()) io.report("no pitch track: " + problem);
  const PitchTrack track =
      computePitchTrack(signal.samples(), signal.sampleRate(), signal.settings());
  CsvRows rows("time_ms,f0_hz");
  for (int i = 0; i < track.m_nFrameCount; ++i) {
    // Times are multiples of the track's step: with a step of 10.0, frame 3 is at 30.
    rows.add(i * track.m_dPitchStepSize);
    rows.add(track.m_hdPitchFile[i]);
    rows.endRow();
  }
  rows.writeTo(io.out());
  return 0;
}
