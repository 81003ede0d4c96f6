#include "Commands.h"
#include "DocumentFiles.h"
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

void printModelFacts(MyDocument& doc, std::ostream& out) {
  const Channels& model = doc.getChannel(kModelChannel);
  Channels& current = doc.getChannel(kCurrentChannel);
  out << "model_rate=" << model.m_dSampleRate << '\n'
      << "model_samples=" << static_cast<long long>(model.m_dwFileLength) << '\n'
      << "model_length_ms=" << model.m_dLengthMS << '\n'
      << "frames=" << current.m_nColumnNum << '\n'
      << "interval_ms=" << current.updateIntervalMS() << '\n';
}

} // namespace

int runInfo(CommandArgs args, std::ostream& out) {
  const bool newDocument = args.takeFlag("--new");
  const std::vector<std::string> inputs = args.positionals();
  if (newDocument == (inputs.size() == 1))
    throw UsageError("usage: veltrano-cli info --new | info IN.wav");
  if (newDocument) {
    MyDocument doc;
    doc.buildFrameTable();
    printDocumentFacts(doc, out);
    return 0;
  }
  const std::unique_ptr<MyDocument> doc = openDocument(inputs[0]);
  printModelFacts(*doc, out);
  return 0;
}
