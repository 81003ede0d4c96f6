#pragma once

#include "CliSupport.h"
#include "analysis/AnalysisSignal.h"
#include "document/ChannelSignal.h"
#include "document/MyDocument.h"
#include "dsp/Spectrogram.h"

#include <memory>
#include <span>
#include <string>

// The signal an analysis command works on, from a document opened from a file as the
// workstation opens it, with the document's analysis settings: the model recording, or the
// synthesis of the document's table. A model recorded above the synthesis rate is analysed
// at that rate, as the workstation analyses it.
class AnalysedSignal {
public:
  enum class Source { Model, Synthesis };
  // Whether the command goes on to edit the document: only then does a model's document need
  // its frame table.
  enum class Use { AnalysisOnly, Editing };

  // Throws InputError naming the file when it cannot be read or opened, holds no model, or its
  // model cannot be converted to the synthesis rate. The synthesis logs its run on io.log().
  AnalysedSignal(const CommandArgs& args, const std::string& path, CommandStreams& io,
                 Source source = Source::Model, Use use = Use::AnalysisOnly);

  std::span<const float> samples() const { return m_signal.span(); }
  double sampleRate() const { return m_signal.sampleRate; }
  AnalysisSettings settings() const { return analysisSettings(*m_document, m_channel); }
  // The document the signal was taken from, for a command that goes on to edit and save it
  // (opened for Use::Editing).
  MyDocument& document() { return *m_document; }

private:
  std::unique_ptr<MyDocument> m_document;
  SharedSignal m_signal;
  int m_channel = kModelChannel; // kModelChannel or kCurrentChannel
};

// The most work (spectrogramWork) a command starts: a spectrogram of 2000 columns at the highest
// LPC order, some seconds on a few cores. The workstation runs heavier analyses as jobs that can be
// stopped; a command would only seem to hang.
inline constexpr double kMostSpectrogramWork = 1e10;

// Bad usage, naming the settings to lower, when a spectrogram of the signal at `size` is more
// work than kMostSpectrogramWork; checked before anything is computed.
void refuseHeavySpectrogram(double sampleRate, const AnalysisSettings& settings,
                            SpectrogramSize size);

// The spectrogram of the signal with `settings` at `size`, refused first as
// refuseHeavySpectrogram says; running out of memory is a VeltranoError(kMemoryError) that gives
// the size.
Spectrogram spectrogramOf(const AnalysedSignal& signal, const AnalysisSettings& settings,
                          SpectrogramSize size);

// A whole-number option value between lo and hi; bad usage otherwise.
int integerOption(CommandArgs& args, const std::string& name, int fallback, int lo, int hi);
// The whole number `text` given for option `name`, between lo and hi; bad usage otherwise.
int wholeNumberOf(const std::string& name, const std::string& text, int lo, int hi);

// The largest view the command line computes, a spectrogram or a picture in pixels: a
// spectrogram's levels take half a gigabyte at this size.
inline constexpr int kMaxViewWidth = 16384;
inline constexpr int kMaxViewHeight = 4096;

// --columns W and --rows H, by default the size of the model's spectrogram view when its
// window opens (695 x 187), so that the command line gives what the window shows. A width below
// 21 columns, which would give a black image, or a size beyond the largest is bad usage.
SpectrogramSize spectrogramSizeOption(CommandArgs& args);
