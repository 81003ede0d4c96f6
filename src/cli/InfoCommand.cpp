#include "Commands.h"
#include "document/MyDocument.h"

#include <ostream>

namespace {

void printDocumentFacts(MyDocument& doc, std::ostream& out) {
  Channels& current = doc.getChannel(kCurrentChannel);
  int shown = 0;
  for (int p = 0; p < kParameterCount; ++p)
    shown += current.m_Parameters[p].bSelected == 1;
  out << "frames=" << current.m_nColumnNum << '\n'
      << "interval_ms=" << current.updateIntervalMS() << '\n'
      << "length_ms=" << current.m_dLengthMS << '\n'
      << "sample_rate=" << current.m_dSampleRate << '\n'
      << "shown=" << shown << '\n';
  if (!doc._dataTableDictionary.empty())
    out << "keys=" << doc._dataTableDictionary.begin()->first << ','
        << doc._dataTableDictionary.rbegin()->first << '\n';
}

} // namespace

int runInfo(CommandArgs args, std::ostream& out) {
  const bool newDocument = args.takeFlag("--new");
  const std::vector<std::string> inputs = args.positionals();
  if (!newDocument || !inputs.empty()) throw UsageError("usage: veltrano-cli info --new");
  MyDocument doc;
  doc.buildFrameTable();
  printDocumentFacts(doc, out);
  return 0;
}
