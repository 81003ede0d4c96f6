#include "AnalysedSignal.h"
#include "Commands.h"
#include "DocumentSupport.h"
#include "dsp/ParallelColumns.h"
#include "dsp/PitchTrack.h"
#include "table/EnterAllData.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: veltrano-cli trace IN OUT.stk [--columns W] [--rows H] | "
                               "trace IN... --out-dir DIR [--columns W] [--rows H]";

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
  const PitchTrack pitch =
      computePitchTrack(model.samples(), model.sampleRate(), settings, threads);
  const ModelSpectrogram spectrogram =
      computeModelSpectrogram(model.samples(), model.sampleRate(), settings, size, threads);
  enterAllData(document, pitch, spectrogram);
  saveDocument(document, out);
  io.out() << out << '\n';
}

// One recording of a folder run, with what it would have printed.
struct FolderEntry {
  std::string in;
  std::string out;
  std::ostringstream printed;
  std::ostringstream reported;
  bool failed = false;
};

void traceEntry(const CommandArgs& args, FolderEntry& entry, SpectrogramSize size, int threads,
                bool verbose) {
  CommandStreams io("trace", entry.printed, entry.reported, verbose);
  try {
    traceRecording(args, entry.in, entry.out, size, threads, io);
  } catch (const std::exception& e) {
    io.report(e.what());
    entry.failed = true;
  }
}

// DIR/NAME.stk for each input NAME.EXT; two inputs of one name would overwrite each other.
std::vector<FolderEntry> folderEntries(const std::vector<std::string>& inputs,
                                       const fs::path& dir) {
  std::vector<FolderEntry> entries(inputs.size());
  std::map<std::string, std::string> written;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    entries[i].in = inputs[i];
    entries[i].out = (dir / fs::path(inputs[i]).stem()).string() + ".stk";
    const auto [earlier, fresh] = written.emplace(entries[i].out, inputs[i]);
    if (!fresh)
      throw UsageError(earlier->second + " and " + inputs[i] + " would both be written to " +
                       entries[i].out);
  }
  return entries;
}

// Traces every input into the folder, several at a time, each in a document of its own; every
// recording is reported in the order given, a failure does not stop the others.
int traceIntoFolder(const CommandArgs& args, const std::vector<std::string>& inputs,
                    const fs::path& dir, SpectrogramSize size, CommandStreams& io) {
  std::vector<FolderEntry> entries = folderEntries(inputs, dir);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw InputError(dir.string() + ": no such folder");

  const int cores = availableCores();
  const int workers = std::min(cores, static_cast<int>(entries.size()));
  // The cores are shared out: each recording's analyses get those its worker leaves.
  const int threadsPerRecording = std::max(1, cores / workers);
  std::atomic<std::size_t> next{0};
  const auto traceTheRest = [&] {
    for (std::size_t i = next++; i < entries.size(); i = next++)
      traceEntry(args, entries[i], size, threadsPerRecording, io.verbose());
  };
  {
    // The calling thread is one of the workers: on one core it is the only one.
    std::vector<std::jthread> pool;
    for (int w = 1; w < workers; ++w)
      pool.emplace_back(traceTheRest);
    traceTheRest();
  }
  bool failed = false;
  for (const FolderEntry& entry : entries) {
    io.out() << entry.printed.str();
    io.err() << entry.reported.str();
    failed = failed || entry.failed;
  }
  return failed ? 1 : 0;
}

} // namespace

int runTrace(CommandArgs args, CommandStreams& io) {
  const SpectrogramSize size = spectrogramSizeOption(args);
  const std::string dir = args.takeValue("--out-dir", "");
  const std::vector<std::string> files = args.positionals();
  if (!dir.empty()) {
    if (files.empty()) throw UsageError(kUsage);
    return traceIntoFolder(args, files, dir, size, io);
  }
  if (files.size() != 2) throw UsageError(kUsage);
  traceRecording(args, files[0], files[1], size, 0, io);
  return 0;
}
