#include "AnalysedSignal.h"
#include "Commands.h"
#include "DocumentSupport.h"
#include "FolderRun.h"
#include "copysynthesis/CopySynthesis.h"
#include "synthesis/SynthesisRun.h"
#include "table/FrameColumns.h"

#include <ostream>

namespace {

constexpr const char* kUsage =
    "usage: veltrano-cli copy-synthesis IN OUT.stk [--refine] | copy-synthesis IN... --out-dir DIR "
    "[--refine]";

// The copy synthesis of the recording `in`, opened as the workstation opens it, saved as the
// version-50 file `out`; its table keeps the document's frame interval and length.
void copyRecording(const CommandArgs& args, const std::string& in, const std::string& out,
                   bool refine, int threads, CommandStreams& io) {
  refuseOutputOverInput(in, out);
  AnalysedSignal model(args, in, io, AnalysedSignal::Source::Model, AnalysedSignal::Use::Editing);
  MyDocument& document = model.document();
  CopyAnalysisRequest request;
  request.samples = model.samples();
  request.sampleRate = model.sampleRate();
  request.settings = document.m_analysis;
  request.frames = std::max(FrameColumns(document).count() - 1, 0);
  request.intervalMs = document.m_Channel[kCurrentChannel].updateIntervalMS();
  request.threads = threads;
  const std::size_t clipped = copySynthesize(document, request, refine);
  if (clipped > 0)
    io.report(in + ": " +
              clippingNote(clipped, document.m_Channel[kCurrentChannel].m_dwFileLength));
  saveDocument(document, out);
  io.out() << out << '\n';
}

} // namespace

int runCopySynthesis(CommandArgs args, CommandStreams& io) {
  const bool refine = args.takeFlag("--refine");
  return runOnceOrIntoFolder(
      "copy-synthesis", kUsage, args, io,
      [&](const std::string& in, const std::string& out, int threads, CommandStreams& entryIo) {
        copyRecording(args, in, out, refine, threads, entryIo);
      });
}
