#include "AnalysedSignal.h"
#include "Commands.h"
#include "dsp/PitchTrack.h"

#include <ostream>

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
  io.out() << "time_ms,f0_hz\n";
  for (int i = 0; i < track.m_nFrameCount; ++i)
    io.out() << i * track.m_dPitchStepSize << ',' << track.m_hdPitchFile[i] << '\n';
  return 0;
}
