#pragma once

#include "CliSupport.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Makes the table of one recording: reads `in`, saves `out`, prints what it wrote on io; its
// analyses may use up to `threads` workers.
using RecordingRun = std::function<void(const std::string& in, const std::string& out, int threads,
                                        CommandStreams& io)>;

// What a run does about outputs that exist: write them anew, or (--skip-existing) leave each one
// that was written after its input, so that a stopped run goes on where it stopped.
enum class Outputs { WriteAll, SkipUpToDate };

// Runs `run` for every input into DIR/NAME.stk, several recordings at a time, each reporting
// under `command`; what each printed is handed on in the order given and a failure does not stop
// the others (exit code 1 when any failed). Two inputs of one name, which would overwrite each
// other, are bad usage; a DIR that is no folder is bad input.
int runIntoFolder(std::string_view command, const std::vector<std::string>& inputs,
                  const std::filesystem::path& dir, CommandStreams& io, const RecordingRun& run,
                  Outputs outputs = Outputs::WriteAll);

// The two forms of a command that makes tables from recordings: `IN OUT.stk` runs `run` once
// with every core, `IN... --out-dir DIR` runs it into the folder; with `--skip-existing` (either
// form) an output newer than its input is left as it is. Other forms are bad usage that prints
// `usage`.
int runOnceOrIntoFolder(std::string_view command, const std::string& usage, CommandArgs& args,
                        CommandStreams& io, const RecordingRun& run);
