/*
 * Converts between the program's documents and KlattGrid text. Export opens a document and writes
 * the grid made from it; import parses a grid, applies it to a new document and saves that. Both
 * refuse an output that is the input file before they read anything.
 */
#include "Commands.h"
#include "DocumentSupport.h"
#include "document/DocumentOpen.h"
#include "document/InputFile.h"
#include "document/KlattGridFile.h"
#include "document/VeltranoError.h"
#include "table/ApplySettings.h"
#include "table/KlattGridExchange.h"

int runExportKlattGrid(CommandArgs args, CommandStreams& io) {
  const std::vector<std::string> files = args.positionals();
  if (files.size() != 2) throw UsageError("usage: veltrano-cli export-klattgrid IN OUT.KlattGrid");
  refuseOutputOverInput(files[0], files[1]);
  const std::unique_ptr<MyDocument> doc = openDocumentFor(args, files[0], io);
  writeOutput(files[1], klattGridText(klattGridOf(*doc)));
  return 0;
}

int runImportKlattGrid(CommandArgs args, CommandStreams& io) {
  const std::vector<std::string> files = args.positionals();
  if (files.size() != 2)
    throw UsageError("usage: veltrano-cli import-klattgrid IN.KlattGrid OUT.stk");
  refuseOutputOverInput(files[0], files[1]);
  KlattGrid grid;
  try {
    const InputFile file(files[0], std::string(kUnreadableFileError));
    grid = parseKlattGrid(file.readAll(kMaxKlattGridBytes, "a KlattGrid file"));
  } catch (const VeltranoError& e) {
    throw InputError(files[0] + ": " + e.name + ": " + e.reason);
  }
  // The grid goes onto a document that already has the configuration and the --set values.
  const std::unique_ptr<MyDocument> doc = newDocumentFor(args, io);
  try {
    applyKlattGrid(*doc, grid);
  } catch (const VeltranoError& e) {
    // Only a file settings error is put down to the grid's duration; other errors go on unchanged.
    if (e.name == kFileSettingsError)
      throw InputError(files[0] + ": the grid's duration does not fit the table: " + e.reason);
    throw;
  }
  saveDocument(*doc, files[1]);
  return 0;
}
