/*
 * Opens the input and saves it under the output name; the usage and same-file checks run before
 * anything is opened.
 */
#include "Commands.h"
#include "DocumentSupport.h"

int runConvert(CommandArgs args, CommandStreams& io) {
  const std::vector<std::string> files = args.positionals();
  if (files.size() != 2) throw UsageError("usage: veltrano-cli convert IN OUT.stk");
  refuseOutputOverInput(files[0], files[1]);
  const std::unique_ptr<MyDocument> doc = openDocumentFor(args, files[0], io);
  saveDocument(*doc, files[1]);
  return 0;
}
