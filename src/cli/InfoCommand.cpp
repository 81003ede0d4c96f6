/*
 * Prints name=value lines about a new document or an opened file. The facts of the current channel
 * come first in both cases; an opened file adds either those of its WAV model or those of its
 * parameter text, depending on whether the model channel holds data.
 */
#include "Commands.h"
#include "DocumentSupport.h"
#include "document/StkText.h"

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
  // The last key is at size() - 1, so an empty table prints no keys line.
  if (!doc._dataTableDictionary.empty())
    out << "keys=" << doc._dataTableDictionary.key(0) << ','
        << doc._dataTableDictionary.key(doc._dataTableDictionary.size() - 1) << '\n';
}

// What a file read brought: the anchored cells, the save-all flag and the text's version.
void printFileFacts(const MyDocument& doc, const std::string& data, std::ostream& out) {
  int anchors = 0;
  const FrameTable& table = doc._dataTableDictionary;
  // Frames whose time is 0 are skipped, so anchors in them are not counted.
  for (std::int32_t frame = 0; frame < table.size(); ++frame)
    if (table.time(frame) != 0)
      for (int p = 0; p < kParameterCount; ++p)
        anchors += table.anchor({frame, p});
  out << "anchors=" << anchors << '\n' << "save_all=" << int{doc.m_bSaveAll} << '\n';
  if (const std::optional<std::string> version = parameterTextVersion(data))
    out << "version=" << *version << '\n';
}

// What a WAV model brought.
void printModelFacts(const MyDocument& doc, std::ostream& out) {
  const Channels& model = doc.getChannel(kModelChannel);
  out << "model_rate=" << model.m_dSampleRate << '\n'
      << "model_samples=" << static_cast<long long>(model.m_dwFileLength) << '\n'
      << "model_length_ms=" << model.m_dLengthMS << '\n';
}

} // namespace

int runInfo(CommandArgs args, CommandStreams& io) {
  const bool fresh = args.takeFlag("--new");
  const std::vector<std::string> inputs = args.positionals();
  // Valid are --new with no input and one input without --new. The comparison refuses --new with
  // one input and no --new with none or several; the size test catches --new with two or more.
  if (fresh == (inputs.size() == 1) || inputs.size() > 1)
    throw UsageError("usage: veltrano-cli info --new | info IN");
  if (fresh) {
    // The temporary document lives until the end of this statement, long enough for printing.
    printDocumentFacts(*newDocumentFor(args, io), io.out());
    return 0;
  }
  const std::unique_ptr<MyDocument> doc = openDocumentFor(args, inputs[0], io);
  printDocumentFacts(*doc, io.out());
  if (doc->getChannel(kModelChannel).m_hData)
    printModelFacts(*doc, io.out());
  else
    printFileFacts(*doc, doc->_fileData, io.out());
  return 0;
}
