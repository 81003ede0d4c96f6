/*
 * Opens a document for a command, takes the signal to analyse from it, and parses and bounds the
 * numeric options. The constructor rejects an empty signal, so a constructed object has samples to
 * work on. Trouble with the file's content is reported as InputError with its path, bad option
 * values and oversized spectrograms as UsageError.
 */
#include "AnalysedSignal.h"

#include "DocumentSupport.h"
#include "analysis/AnalysisSignal.h"
#include "document/VeltranoError.h"
#include "synthesis/SynthesisRun.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>

// Only a model that is merely analysed is opened with TableUse::ModelOnly; synthesis and editing
// both need the frame table.
AnalysedSignal::AnalysedSignal(const CommandArgs& args, const std::string& path, CommandStreams& io,
                               Source source, Use use)
    : m_document(openDocumentFor(args, path, io,
                                 source == Source::Model && use == Use::AnalysisOnly
                                     ? TableUse::ModelOnly
                                     : TableUse::Needed)) {
  if (source == Source::Synthesis) {
    KlattCarryState carry; // a fresh state: the same table always gives the same track
    // Has to run before the signal is taken below, since kCurrentChannel holds the result of the
    // synthesis.
    Synthesize(*m_document, carry, io.log());
  }
  m_channel = source == Source::Model ? kModelChannel : kCurrentChannel;
  try {
    m_signal = analysisSignal(*m_document, m_channel);
  } catch (const VeltranoError& error) {
    // Rewrapped so that the message names the file; exceptions of other types pass through
    // unchanged.
    throw InputError(path + ": " + error.reason);
  }
  if (samples().empty())
    throw InputError(path + (source == Source::Model ? ": holds no model recording"
                                                     : ": its table synthesizes no samples"));
}

void refuseHeavySpectrogram(double sampleRate, const AnalysisSettings& settings,
                            SpectrogramSize size) {
  const double work = spectrogramWork(sampleRate, settings, size);
  if (work <= kMostSpectrogramWork) return;
  char estimate[64];
  // The ratio to the limit with one decimal: work of 2.5e10 against 1e10 reads "2.5 times".
  std::snprintf(estimate, sizeof estimate, "%.1f", work / kMostSpectrogramWork);
  throw UsageError("a spectrogram of " + std::to_string(size.columns) + " columns at LPC order " +
                   std::to_string(settings.m_nSpecLPCNumberofCoefficients) + " with a " +
                   std::to_string(settings.m_nSpecWindowLength) + "-point window is " + estimate +
                   " times the work a command takes on: lower --columns or "
                   "spectrogram.lpc_order (the work grows with the square of the order)");
}

Spectrogram spectrogramOf(const AnalysedSignal& signal, const AnalysisSettings& settings,
                          SpectrogramSize size) {
  // Stays ahead of the computation, so a refused size costs neither time nor memory.
  refuseHeavySpectrogram(signal.sampleRate(), settings, size);
  try {
    return computeSpectrogram(signal.samples(), signal.sampleRate(), settings, size);
  } catch (const std::bad_alloc&) {
    throw VeltranoError(std::string(kMemoryError),
                        "Unable to allocate memory for a spectrogram of " +
                            std::to_string(size.columns) + " x " + std::to_string(size.rows));
  }
}

int integerOption(CommandArgs& args, const std::string& name, int fallback, int lo, int hi) {
  // The fallback goes in as text, so a default passes through the same parsing and range check as
  // a typed value.
  return wholeNumberOf(name, args.takeValue(name, std::to_string(fallback)), lo, hi);
}

int wholeNumberOf(const std::string& name, const std::string& text, int lo, int hi) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing characters, as in "12x". from_chars skips no spaces and takes no
  // plus sign, so " 12" and "+12" fail too, as do an empty text and a number too large for int.
  if (error != std::errc{} || end != text.data() + text.size() || value < lo || value > hi)
    throw UsageError(name + " takes a whole number from " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ", not '" + text + "'");
  return value;
}

SpectrogramSize spectrogramSizeOption(CommandArgs& args) {
  // The spectrogram's loudest level, which sets its range, is looked for only in the columns
  // inside the ten at each edge: a narrower view has none and comes out black.
  constexpr int kNarrowestColumns = 21;
  const SpectrogramSize fallback;
  SpectrogramSize size;
  // The lower bound here is 1, not 21, so that a width such as 15 reaches the message below that
  // explains the reason, while 0 gets the general range message.
  size.columns = integerOption(args, "--columns", fallback.columns, 1, kMaxViewWidth);
  // At 21 columns, taking ten off each edge leaves exactly one to set the level range.
  if (size.columns < kNarrowestColumns)
    throw UsageError("--columns " + std::to_string(size.columns) +
                     " is too narrow: the spectrogram takes its level range from the columns "
                     "inside the ten at each edge, so it needs at least " +
                     std::to_string(kNarrowestColumns) + " columns");
  size.rows = integerOption(args, "--rows", fallback.rows, 1, kMaxViewHeight);
  return size;
}
