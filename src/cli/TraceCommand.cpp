#include "AnalysedSignal.h"
#include "Commands.h"
#include "DocumentSupport.h"
#include "FolderRun.h"
#include "dsp/PitchTrack.h"
#include "table/EnterAllData.h"

#include <filesystem>
#include <ostream>

namespace {

constexpr const char* kUsage =
    "usage: veltrano-cli trace IN OUT.stk [--columns W] [--rows H] [--skip-existing] | "
    "trace IN... --out-dir DIR [--columns W] [--rows H] [--skip-existing]";

// What the trace window's enter-all-data does at a spectrogram of `size`, on the recording `in`
// opened as the workstation opens it, saved as the version-50 file `out`. The analyses run on
// up to `threads` workers (0 = every core); the table does not depend on their number.
void traceRecording(const CommandArgs& args, const std::string& in, const std::string& out,
                    SpectrogramSize size, int threads, CommandStreams& io) {
  AnalysedSignal model(args, in, io, AnalysedSignal::Source::Model, AnalysedSignal::Use::Editing);
  MyDocument& document = model.document();
  const AnalysisSettings settings = model.settings();
  if (settings.m_bSpecDrawFormantTracking == 0)
    throw InputError(in + ": " + std::string(kFormantTrackingOffTitle));
  refuseHeavySpectrogram(model.sampleRate(), settings, size);
  const PitchTrack pitch =
      computePitchTrack(model.samples(), model.sampleRate(), settings, threads);
  const ModelSpectrogram spectrogram =
      computeModelSpectrogram(model.samples(), model.sampleRate(), settings, size, threads);
  enterAllData(document, pitch, spectrogram);
  saveDocument(document, out);
  if (!isStandardOutput(out)) io.out() << out << '\n';
}

} // namespace

int runTrace(CommandArgs args, CommandStreams& io) {
  const SpectrogramSize size = spectrogramSizeOption(args);
  return runOnceOrIntoFolder(
      "trace", kUsage, args, io,
      [&](const std::string& in, const std::string& out, int threads, CommandStreams& entryIo) {
        traceRecording(args, in, out, size, threads, entryIo);
      });
}
