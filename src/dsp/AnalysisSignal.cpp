/*
 * Chooses between a channel's own signal and a lower-rate copy from the cache that the channel
 * carries.
 */
#include "AnalysisSignal.h"

#include "Resampling.h"
#include "document/MyDocument.h"

SharedSignal analysisSignal(const MyDocument& document, int channel) {
  const Channels& source = document.getChannel(channel);
  const SharedSignal signal = sharedSignalOf(source);
  const double rate = synthesisSampleRate(document.getChannel(kCurrentChannel));
  // The comparison is negated so that a NaN rate also returns the signal as it is instead of
  // asking for a copy.
  if (channel != kModelChannel || signal.span().empty() || !(signal.sampleRate > rate))
    return signal;
  return source.m_pRateCopies->at(signal, rate, resampledSignal);
}
