#include "Commands.h"
#include "DocumentSupport.h"

int runConvert(CommandArgs args, std::ostream&) {
  const std::vector<std::string> files = args.positionals();
  if (files.size() != 2) throw UsageError("usage: veltrano-cli convert IN OUT.stk");
  MyDocument doc = openDocument(args, files[0]);
  saveDocument(doc, files[1]);
  return 0;
}
