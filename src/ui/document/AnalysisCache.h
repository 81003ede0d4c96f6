#pragma once

#include "analysis/AnalysisSignal.h"
#include "document/AnalysisSettings.h"
#include "document/PitchTrack.h"
#include "document/VeltranoError.h"
#include "dsp/Spectrogram.h"
#include "ui/common/AnalysisJob.h"

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

class MyDocument;

// A finished analysis as the cache hands it out: the result, shared and immutable, or why it
// could not be computed.
template <class Result> struct CachedAnalysis {
  std::shared_ptr<const Result> result; // null after a failure
  std::optional<VeltranoError> failure;
};

// The pitch tracks and spectrograms of one document's channels, computed once for every view
// that shows them. An analysis is keyed by what it is computed from: the channel's analysed
// signal (its sample block, length, rate and the rate it is analysed at), the analysis settings
// and, for a spectrogram, its size. The first request of a key starts its computation in the
// background (an AnalysisJob); analysisReady(channel) says when a result of that channel has
// arrived, and the next request hands it out. Entries whose inputs changed (the channel's signal
// replaced, the settings changed) are dropped by dropStale(), their runs cancelled; the cache's
// destruction cancels and joins every run.
class AnalysisCache : public QObject {
  Q_OBJECT

public:
  explicit AnalysisCache(const MyDocument& document);
  ~AnalysisCache() override;

  // The pitch track of `channel` (0 current, 1 previous, 2 model) with the document's present
  // signal and settings; null while it is computed.
  const CachedAnalysis<PitchTrack>* pitchTrack(int channel);
  // The spectrogram of `channel` at `size`, the same way.
  const CachedAnalysis<Spectrogram>* spectrogram(int channel, SpectrogramSize size);

  // Drops every entry computed from a signal or settings the document no longer has.
  void dropStale();

  // How many computations have been started, for the views' sharing to be seen.
  int pitchTrackComputations() const { return m_pitchTrackComputations; }
  int spectrogramComputations() const { return m_spectrogramComputations; }

  // At most this many spectrograms are kept (the views of several windows and sizes); the one
  // asked for least recently goes first.
  static constexpr std::size_t kKeptSpectrograms = 6;

signals:
  void analysisReady(int channel);

private:
  struct Key {
    int channel = 0;
    SharedBlock samples; // kept alive, so that no other block can take its address
    std::size_t count = 0;
    double recordedRate = 0.0;
    double rate = 0.0; // analysed at
    AnalysisSettings settings;
    SpectrogramSize size;

    bool operator==(const Key& other) const;
  };
  template <class Result> struct Entry {
    Key key;
    std::optional<CachedAnalysis<Result>> done;
    AnalysisJob<Result> job;
  };

  Key keyOf(int channel, SpectrogramSize size) const;
  void announce(int channel);
  template <class Result, class Compute>
  const CachedAnalysis<Result>* find(std::vector<std::unique_ptr<Entry<Result>>>& entries,
                                     const Key& key, int& computations, Compute compute);

  const MyDocument& m_document;
  std::vector<std::unique_ptr<Entry<PitchTrack>>> m_pitchTracks;
  std::vector<std::unique_ptr<Entry<Spectrogram>>> m_spectrograms; // least recently asked first
  int m_pitchTrackComputations = 0;
  int m_spectrogramComputations = 0;
};
