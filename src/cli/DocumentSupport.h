#pragma once

#include "CliSupport.h"
#include "document/MyDocument.h"

#include <cstddef>
#include <span>
#include <string>

// Documents as the workstation makes, opens and saves them, for the subcommands. Failures throw
// InputError naming the file and the problem.

// A new document with the run's configuration applied; its frame table is built.
MyDocument newDocument(const CommandArgs& args);

// A new document (configuration applied) that has read `path` as the workstation opens a file;
// its frame table is built.
MyDocument openDocument(const CommandArgs& args, const std::string& path);

// Writes `bytes` to `path` atomically.
void writeOutput(const std::string& path, std::string_view bytes);

// Saves `doc` as a version-50 parameter file.
void saveDocument(MyDocument& doc, const std::string& path);

// The whole contents of `path`.
std::string readInputFile(const std::string& path);
