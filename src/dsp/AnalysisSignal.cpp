#include "AnalysisSignal.h"

#include "document/MyDocument.h"

SharedSignal analysisSignal(const MyDocument& document, int channel) {
  return sharedSignalOf(document.getChannel(channel));
}
