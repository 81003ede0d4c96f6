/*
 * The choice of analysis rate is kept apart from the conversion: analysisSource() reads the
 * document and sets copies only when a conversion is due, and signal() then works from the
 * captured members alone.
 */
#include "AnalysisSignal.h"

#include "document/MyDocument.h"
#include "document/SettingsConversions.h"
#include "dsp/Resampling.h"

SharedSignal analysisSignal(const MyDocument& document, int channel) {
  return analysisSource(document, channel).signal();
}

AnalysisSource analysisSource(const MyDocument& document, int channel) {
  const Channels& source = document.getChannel(channel);
  AnalysisSource s{sharedSignalOf(source), source.m_dSampleRate, nullptr};
  const double rate = synthesisSampleRate(document.getChannel(kCurrentChannel));
  // An empty model keeps copies null, so signal() returns it as it is.
  if (channel == kModelChannel && !s.recorded.span().empty() && s.recorded.sampleRate > rate) {
    s.rate = rate;
    s.copies = source.m_pRateCopies;
  }
  return s;
}

SharedSignal AnalysisSource::signal() const {
  return copies ? copies->at(recorded, rate, resampledSignal) : recorded;
}

AnalysisSettings analysisSettings(const MyDocument& document, int channel) {
  AnalysisSettings settings = document.m_analysis;
  const Channels& model = document.getChannel(kModelChannel);
  // When the synthesis runs at kSynthesisRate or below, the document's settings are returned
  // unchanged.
  if (channel == kModelChannel && model.m_hData && model.m_dSampleRate <= kSynthesisRate &&
      synthesisSampleRate(document.getChannel(kCurrentChannel)) > kSynthesisRate)
    adjustAnalysisRanges(settings, kSynthesisRate);
  return settings;
}
