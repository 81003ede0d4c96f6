#include "FolderRun.h"

#include "DocumentSupport.h"
#include "SkipExisting.h"
#include "dsp/ParallelColumns.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// One recording of a folder run, with what it would have printed.
struct FolderEntry {
  std::string in;
  std::string out;
  std::ostringstream printed;
  std::ostringstream reported;
  bool failed = false;
};

// DIR/NAME.stk for each input NAME.EXT; two inputs of one name would overwrite each other.
std::vector<FolderEntry> folderEntries(const std::vector<std::string>& inputs,
                                       const fs::path& dir) {
  std::vector<FolderEntry> entries(inputs.size());
  std::map<std::string, std::string> written;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    entries[i].in = inputs[i];
    entries[i].out = (dir / fs::path(inputs[i]).stem()).string() + ".stk";
    refuseOutputOverInput(inputs, entries[i].out);
    const auto [earlier, fresh] = written.emplace(entries[i].out, inputs[i]);
    if (!fresh)
      throw UsageError(earlier->second + " and " + inputs[i] + " would both be written to " +
                       entries[i].out);
  }
  return entries;
}

// Whether a resumed run leaves the output of `in` as it is, saying so in the run log.
bool skipped(const std::string& in, const std::string& out, Outputs outputs, CommandStreams& io) {
  if (outputs != Outputs::SkipUpToDate || !isUpToDate(in, out)) return false;
  io.log() << "skipped " << out << ": newer than " << in << '\n';
  return true;
}

} // namespace

int runIntoFolder(std::string_view command, const std::vector<std::string>& inputs,
                  const fs::path& dir, CommandStreams& io, const RecordingRun& run,
                  Outputs outputs) {
  std::vector<FolderEntry> entries = folderEntries(inputs, dir);
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    throw InputError(dir.string() +
                     (fs::exists(dir, ec) ? ": is not a folder" : ": no such folder"));
  std::erase_if(
      entries, [&](const FolderEntry& entry) { return skipped(entry.in, entry.out, outputs, io); });
  if (entries.empty()) return 0;

  const int cores = availableCores();
  const int workers = std::min(cores, static_cast<int>(entries.size()));
  // The cores are shared out: each recording's analyses get those its worker leaves.
  const int threadsPerRecording = std::max(1, cores / workers);
  std::atomic<std::size_t> next{0};
  const auto runTheRest = [&] {
    for (std::size_t i = next++; i < entries.size(); i = next++) {
      FolderEntry& entry = entries[i];
      CommandStreams entryIo(command, entry.printed, entry.reported, io.verbose());
      try {
        run(entry.in, entry.out, threadsPerRecording, entryIo);
      } catch (const std::exception& e) {
        entryIo.report(e.what());
        entry.failed = true;
      }
    }
  };
  {
    // The calling thread is one of the workers: on one core it is the only one.
    std::vector<std::jthread> pool;
    for (int w = 1; w < workers; ++w)
      pool.emplace_back(runTheRest);
    runTheRest();
  }
  bool failed = false;
  for (const FolderEntry& entry : entries) {
    io.out() << entry.printed.str();
    io.err() << entry.reported.str();
    failed = failed || entry.failed;
  }
  return failed ? 1 : 0;
}

int runOnceOrIntoFolder(std::string_view command, const std::string& usage, CommandArgs& args,
                        CommandStreams& io, const RecordingRun& run) {
  const std::string dir = args.takeValue("--out-dir", "");
  const Outputs outputs =
      args.takeFlag("--skip-existing") ? Outputs::SkipUpToDate : Outputs::WriteAll;
  const std::vector<std::string> files = args.positionals();
  if (!dir.empty()) {
    if (files.empty()) throw UsageError(usage);
    return runIntoFolder(command, files, dir, io, run, outputs);
  }
  if (files.size() != 2) throw UsageError(usage);
  refuseOutputOverInput(files[0], files[1]);
  if (!skipped(files[0], files[1], outputs, io)) run(files[0], files[1], 0, io);
  return 0;
}
