/*
 * Makes a document from the command's options and saves it to the single path given, which is
 * checked for first.
 */
#include "Commands.h"
#include "DocumentSupport.h"

int runNew(CommandArgs args, CommandStreams& io) {
  const std::vector<std::string> files = args.positionals();
  if (files.size() != 1) throw UsageError("usage: veltrano-cli new OUT.stk");
  const std::unique_ptr<MyDocument> doc = newDocumentFor(args, io);
  saveDocument(*doc, files[0]);
  return 0;
}
