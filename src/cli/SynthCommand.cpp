/*
 * Synthesizes a document's table, or with --new that of a new document, and writes the samples as
 * a wave file. The sample count and rate follow as a summary, which moves to the run log when the
 * wave itself goes to standard output.
 */
#include "Commands.h"
#include "DocumentSupport.h"
#include "synthesis/SynthesisRun.h"

#include <ostream>
#include <string>

int runSynth(CommandArgs args, CommandStreams& io) {
  const bool fresh = args.takeFlag("--new");
  const std::vector<std::string> files = args.positionals();
  // With --new the only name is the output, so files.back() is the output in both forms.
  if (files.size() != (fresh ? 1u : 2u))
    throw UsageError("usage: veltrano-cli synth IN OUT.wav | synth --new OUT.wav");
  // With --new there is no input to protect, and no files[1].
  if (!fresh) refuseOutputOverInput(files[0], files[1]);

  const std::unique_ptr<MyDocument> doc =
      fresh ? newDocumentFor(args, io) : openDocumentFor(args, files[0], io);
  // A fresh carry state: the same table always gives the same samples.
  KlattCarryState carry;
  const std::vector<std::string> warnings = Synthesize(*doc, carry, io.log());
  const std::vector<std::byte> wave = doc->save_Wave_FileType();
  writeOutput(files.back(), {reinterpret_cast<const char*>(wave.data()), wave.size()});

  const Channels& current = doc->getChannel(kCurrentChannel);
  for (const std::string& warning : warnings)
    io.report(files.back() + ": warning: " + warning);
  summaryStream(files.back(), io) << "samples=" << static_cast<long long>(current.m_dwFileLength)
                                  << '\n'
                                  << "sample_rate=" << current.m_dSampleRate << '\n';
  return 0;
}
