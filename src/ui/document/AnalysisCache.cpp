/*
 * Answers requests for a channel's analysis from stored entries and starts a background job for a
 * key it has not met. A request gets null while the job runs; the finished job stores its result
 * or failure in the entry and queues analysisReady(), upon which the views ask again. The job
 * callbacks hold a raw pointer to their entry, so entries stay at a fixed heap address while the
 * vectors reorder their owning pointers.
 */
#include "AnalysisCache.h"

#include "document/MyDocument.h"
#include "dsp/PitchTrack.h"

#include <algorithm>

bool AnalysisCache::Key::operator==(const Key& other) const {
  return channel == other.channel && samples == other.samples && count == other.count &&
         recordedRate == other.recordedRate && rate == other.rate && settings == other.settings &&
         size.columns == other.size.columns && size.rows == other.size.rows;
}

AnalysisCache::AnalysisCache(const MyDocument& document) : m_document(document) {}

AnalysisCache::~AnalysisCache() = default;

AnalysisCache::Key AnalysisCache::keyOf(int channel, SpectrogramSize size) const {
  const AnalysisSource source = analysisSource(m_document, channel);
  Key key;
  key.channel = channel;
  key.samples = source.recorded.samples;
  key.count = source.recorded.count;
  key.recordedRate = source.recorded.sampleRate;
  key.rate = source.rate;
  key.settings = analysisSettings(m_document, channel);
  key.size = size;
  return key;
}

template <class Result, class Compute>
const CachedAnalysis<Result>*
AnalysisCache::find(std::vector<std::unique_ptr<Entry<Result>>>& entries, const Key& key,
                    int& computations, Compute compute) {
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const auto& entry) { return entry->key == key; });
  if (found != entries.end()) {
    // The latest asked goes last, the least recently asked first.
    std::rotate(found, found + 1, entries.end());
    // The returned pointer reaches into the entry, so it is good only until that entry is erased
    // by a later request or by dropStale(); the shared result inside it can be kept longer.
    const Entry<Result>& entry = *entries.back();
    return entry.done ? &*entry.done : nullptr;
  }
  auto entry = std::make_unique<Entry<Result>>();
  entry->key = key;
  Entry<Result>* started = entry.get();
  const int channel = key.channel;
  started->job.start(
      // A model above the synthesis rate is converted on the worker, not here.
      [source = analysisSource(m_document, channel), settings = key.settings, size = key.size,
       compute](std::stop_token stop) {
        const SharedSignal signal = source.signal();
        return compute(signal, settings, size, stop);
      },
      [this, started, channel](Result result) {
        started->done =
            CachedAnalysis<Result>{std::make_shared<const Result>(std::move(result)), std::nullopt};
        announce(channel);
      },
      [this, started, channel](const VeltranoError& error) {
        // A failure also counts as done: the same key hands out the stored error and is not
        // computed again while its entry exists.
        started->done = CachedAnalysis<Result>{nullptr, error};
        announce(channel);
      });
  entries.push_back(std::move(entry));
  ++computations;
  return nullptr;
}

const CachedAnalysis<PitchTrack>* AnalysisCache::pitchTrack(int channel) {
  // A pitch track has no size, so the default one goes into its key.
  return find(m_pitchTracks, keyOf(channel, {}), m_pitchTrackComputations,
              [](const SharedSignal& signal, const AnalysisSettings& settings, SpectrogramSize,
                 std::stop_token stop) {
                return computePitchTrack(signal.span(), signal.sampleRate, settings, 0, stop);
              });
}

const CachedAnalysis<Spectrogram>* AnalysisCache::spectrogram(int channel, SpectrogramSize size) {
  const CachedAnalysis<Spectrogram>* found =
      find(m_spectrograms, keyOf(channel, size), m_spectrogramComputations,
           [](const SharedSignal& signal, const AnalysisSettings& settings, SpectrogramSize at,
              std::stop_token stop) {
             return computeSpectrogram(signal.span(), signal.sampleRate, settings, at, 0, stop);
           });
  // With 6 kept, starting a seventh erases the front entry. The entry just found or started is at
  // the back, so `found` stays valid.
  if (m_spectrograms.size() > kKeptSpectrograms) m_spectrograms.erase(m_spectrograms.begin());
  return found;
}

void AnalysisCache::announce(int channel) {
  // Later, from the event loop: the views that ask again may drop entries, this one's job among
  // them, which must not go while it delivers.
  QMetaObject::invokeMethod(
      this, [this, channel] { emit analysisReady(channel); }, Qt::QueuedConnection);
}

void AnalysisCache::dropStale() {
  const auto stale = [this](const auto& entry) {
    // The key is rebuilt with the entry's own channel and size, so only a changed signal, rate or
    // setting makes it stale.
    return !(entry->key == keyOf(entry->key.channel, entry->key.size));
  };
  std::erase_if(m_pitchTracks, stale);
  std::erase_if(m_spectrograms, stale);
}
