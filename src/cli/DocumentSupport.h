#pragma once

#include "CliSupport.h"
#include "document/MyDocument.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Documents as the workstation makes, opens and saves them, for the subcommands. What went wrong
// with the run's configuration (a --config file that is not used, or could not be written) and
// what an opened file lacked is reported on `io` as a warning; failures throw InputError naming
// the file and the problem.

// Both take the settings given with --set after the configuration (a grid they give that the
// table cannot take is bad usage).

// A new document with the run's configuration applied; its frame table is built.
std::unique_ptr<MyDocument> newDocumentFor(const CommandArgs& args, CommandStreams& io);

// The document `path` holds, opened as the workstation opens a file (configuration applied, WAV
// model first, then parameter text); its frame table is built unless `use` says that only a
// recording's model is wanted.
std::unique_ptr<MyDocument> openDocumentFor(const CommandArgs& args, const std::string& path,
                                            CommandStreams& io, TableUse use = TableUse::Needed);

// Bad usage when `output` names the file `input` names, or one of `inputs`, however it is spelled
// (relative paths, `..`, symbolic or hard links): writing it would replace an input with a result
// made from it. Every command that writes calls it before it reads anything.
void refuseOutputOverInput(const std::string& input, const std::string& output);
void refuseOutputOverInput(const std::vector<std::string>& inputs, const std::string& output);

// Whether an output name is `-`, standard output.
bool isStandardOutput(const std::string& path);

// Where a command that wrote `output` prints its summary line: the run log when the result itself
// went to standard output, so that nothing mixes into it.
std::ostream& summaryStream(const std::string& output, CommandStreams& io);

// Writes `bytes` to `path` as writeFileAtomically does; `-` is standard output.
void writeOutput(const std::string& path, std::string_view bytes);

// Saves `doc` as a version-50 parameter file; `-` is standard output.
void saveDocument(MyDocument& doc, const std::string& path);
