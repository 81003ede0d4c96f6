/*
 * Prints the named settings as NAME=VALUE lines, one for each entry of namedSettings() and in its
 * order. They come from the input document, or from a newly made one when no input is given; the
 * document is not saved here.
 */
#include "Commands.h"
#include "DocumentSupport.h"
#include "document/NamedSettings.h"

#include <ostream>

int runSettings(CommandArgs args, CommandStreams& io) {
  const std::vector<std::string> inputs = args.positionals();
  if (inputs.size() > 1)
    throw UsageError("usage: veltrano-cli settings [IN] [--set NAME=VALUE]...");
  const std::unique_ptr<MyDocument> doc =
      inputs.empty() ? newDocumentFor(args, io) : openDocumentFor(args, inputs[0], io);
  const EditedSettings settings{doc->m_analysis, FileSettings::of(*doc)};
  for (const NamedSetting& setting : namedSettings())
    io.out() << setting.name << '=' << storedText(setting, settings) << '\n';
  return 0;
}
