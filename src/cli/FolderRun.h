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

// Runs `run` for every input into DIR/NAME.stk, several recordings at a time, each reporting
// under `command`; what each printed is handed on in the order given and a failure does not stop
// the others (exit code 1 when any failed). Two inputs of one name, which would overwrite each
// other, are bad usage; a DIR that is no folder is bad input.
int runIntoFolder(std::string_view command, const std::vector<std::string>& inputs,
                  const std::filesystem::path& dir, CommandStreams& io, const RecordingRun& run);

// The two forms of a command that makes tables from recordings: `IN OUT.stk` runs `run` once
// with every core, `IN... --out-dir DIR` runs it into the folder. Other forms are bad usage that
// prints `usage`.
int runOnceOrIntoFolder(std::string_view command, const std::string& usage, CommandArgs& args,
                        CommandStreams& io, const RecordingRun& run);
