#include "Commands.h"
#include "DocumentSupport.h"

int runNew(CommandArgs args, std::ostream&) {
  const std::vector<std::string> files = args.positionals();
  if (files.size() != 1) throw UsageError("usage: veltrano-cli new OUT.stk");
  MyDocument doc = newDocument(args);
  saveDocument(doc, files[0]);
  return 0;
}
