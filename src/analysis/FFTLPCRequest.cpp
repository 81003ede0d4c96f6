/*
 * Gathers one frame's FFT/LPC input; both signals come through analysisSignal(), so the model may
 * arrive at a lower rate than recorded.
 */
#include "FFTLPCRequest.h"

#include "AnalysisSignal.h"
#include "document/MyDocument.h"

bool modelLoaded(const MyDocument& document) {
  return document.getChannel(kModelChannel).m_hData != nullptr;
}

FFTLPCRequest fftlpcRequest(const MyDocument& document, int column, int points) {
  FFTLPCRequest request;
  request.synthesis = analysisSignal(document, kCurrentChannel);
  request.model = analysisSignal(document, kModelChannel);
  // Counted at the synthesis signal's own rate, so that signal is fetched first.
  request.synthesisStart =
      synthesisFrameStart(column, document.getChannel(kCurrentChannel).updateIntervalMS(),
                          request.synthesis.sampleRate);
  request.settings = document.m_analysis;
  request.points = points;
  return request;
}
