#include "AnalysedSignal.h"
#include "Commands.h"
#include "CopyRun.h"
#include "DocumentSupport.h"
#include "FolderRun.h"
#include "synthesis/SynthesisRun.h"

#include <ostream>

namespace {

constexpr const char* kUsage =
    "usage: veltrano-cli copy-synthesis IN OUT.stk [--refine] [--skip-existing] | "
    "copy-synthesis IN... --out-dir DIR [--refine] [--skip-existing]";

// The copy synthesis of the recording `in`, opened as the workstation opens it, saved as the
// version-50 file `out`; its table keeps the document's frame interval and length.
void copyRecording(const CommandArgs& args, const std::string& in, const std::string& out,
                   bool refine, int threads, CommandStreams& io) {
  refuseOutputOverInput(in, out);
  AnalysedSignal model(args, in, io, AnalysedSignal::Source::Model, AnalysedSignal::Use::Editing);
  MyDocument& document = model.document();
  const std::size_t clipped =
      copySynthesizeModel(document, model.samples(), model.sampleRate(), refine, threads);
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
