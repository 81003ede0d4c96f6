/*
 * Runs plays over an AudioOutput, with m_mutex guarding the player's state and m_generation
 * telling the current play from stale ones. A play command takes a ticket from stopPlay() and
 * hands it to play(); startLocked() then builds a Playback that the render callback shares, and
 * the end of data comes back through stopClean() with its generation. The callbacks take no lock,
 * because stop() is called with the mutex held and waits for them.
 */
#include "audio/AudioPlayer.h"

#include "audio/AudioLog.h"

#include <algorithm>
#include <atomic>

// What the output thread reads: its own reference to the samples and the read position, which
// only the render callback advances.
struct AudioPlayer::Playback {
  // Keeps the block alive for samples, which only points into it.
  SharedBlock data;
  std::span<const float> samples;
  std::atomic<std::size_t> position{0};
};

namespace {

// A count or offset in samples from a double, kept within 0 ... limit.
std::size_t clampedCount(double value, std::size_t limit) {
  // Written as a negation so that NaN gives 0 too. The limit is compared before the cast, since
  // casting a double too large for size_t is undefined.
  if (!(value > 0.0)) return 0;
  return value >= double(limit) ? limit : std::size_t(value);
}

} // namespace

AudioPlayer::AudioPlayer(OutputFactory makeOutput) : m_makeOutput(std::move(makeOutput)) {}

AudioPlayer::~AudioPlayer() {
  releaseOutput();
}

void AudioPlayer::setOutputFactory(OutputFactory makeOutput) {
  std::lock_guard lock(m_mutex);
  m_makeOutput = std::move(makeOutput);
}

std::unique_ptr<AudioOutput> AudioPlayer::makeOutput() {
  OutputFactory make;
  {
    std::lock_guard lock(m_mutex);
    // Copied under the lock and called outside it, so setOutputFactory() may replace the member
    // during the call.
    make = m_makeOutput;
  }
  return make();
}

void AudioPlayer::CreateDefaultAU() {
  std::unique_ptr<AudioOutput> output = makeOutput();
  std::lock_guard lock(m_mutex);
  releaseOutput();
  gOutputUnit = std::move(output);
}

void AudioPlayer::setDelegate(EndOfData endOfData) {
  std::lock_guard lock(m_mutex);
  m_delegate = std::move(endOfData);
}

void AudioPlayer::setData(SharedBlock data, double size, double start) {
  std::lock_guard lock(m_mutex);
  pAudioData = std::move(data);
  _dDataSize = size;
  _dStart = start;
}

void AudioPlayer::setSampleRate(double sampleRate) {
  std::lock_guard lock(m_mutex);
  sSampleRate = sampleRate;
}

bool AudioPlayer::startPlay() {
  bool hasOutput = false;
  {
    std::lock_guard lock(m_mutex);
    hasOutput = gOutputUnit != nullptr;
  }
  std::unique_ptr<AudioOutput> fresh = hasOutput ? nullptr : makeOutput();
  std::lock_guard lock(m_mutex);
  // Another thread may have released the output between the two locks, and then one has to be made
  // here under the lock. If one has appeared instead, fresh goes unused.
  if (!gOutputUnit) gOutputUnit = fresh ? std::move(fresh) : m_makeOutput();
  return startLocked();
}

bool AudioPlayer::play(Generation ticket, SharedBlock data, double size, double sampleRate,
                       double start) {
  if (superseded(ticket)) return true;
  std::unique_ptr<AudioOutput> output = makeOutput();
  std::lock_guard lock(m_mutex);
  // Tested again because the ticket can go stale while the output is being made; the first test
  // only spares opening a device for nothing.
  if (ticket != m_generation) return true;
  releaseOutput();
  gOutputUnit = std::move(output);
  pAudioData = std::move(data);
  _dDataSize = size;
  _dStart = start;
  sSampleRate = sampleRate;
  return startLocked();
}

bool AudioPlayer::superseded(Generation ticket) const {
  std::lock_guard lock(m_mutex);
  return ticket != m_generation;
}

bool AudioPlayer::startLocked() {
  gOutputUnit->stop();
  m_isPlaying = false;
  // A start takes a new number, so a ticket starts at most one play: with ticket 5 the play runs
  // as generation 6, and a second play() with 5 does nothing.
  const Generation generation = ++m_generation;

  // The position and length stay inside the block whatever the channel claims.
  auto playback = std::make_shared<Playback>();
  playback->data = pAudioData;
  if (pAudioData) {
    const auto all = pAudioData->as<float>();
    // With 1000 samples in the block, a start of 900 and a size of 500 give first = 900 and a
    // length cut to 100.
    const std::size_t first = clampedCount(_dStart, all.size());
    playback->samples = all.subspan(first, clampedCount(_dDataSize, all.size() - first));
  }
  m_playback = playback;

  auto render = [playback](std::span<float* const> buffers, std::size_t frames) {
    // The position only advances by buffers that fit, so the subtraction below cannot wrap. With
    // 1000 samples and 512 frames, one buffer is played, 488 samples remain and the next call ends
    // the play.
    const std::size_t at = playback->position.load(std::memory_order_relaxed);
    // The last partial buffer is not played.
    if (frames > playback->samples.size() - at) return false;
    const auto block = playback->samples.subspan(at, frames);
    for (float* buffer : buffers)
      std::copy(block.begin(), block.end(), buffer);
    playback->position.store(at + frames, std::memory_order_relaxed);
    return true;
  };
  // Holds its own copy of the delegate, so a later setDelegate() takes effect from the next start.
  auto finished = [delegate = m_delegate, generation] {
    audioLog("stop in proc");
    if (delegate) delegate(generation);
  };
  if (!gOutputUnit->start(sSampleRate, std::move(render), std::move(finished))) {
    m_lastError = gOutputUnit->lastError();
    return false;
  }
  m_lastError.clear();
  // The lock is still held, so a stopClean() for data that has already run out waits and clears
  // the flag after this.
  m_isPlaying = true;
  return true;
}

AudioPlayer::Generation AudioPlayer::stopPlay() {
  std::lock_guard lock(m_mutex);
  // The interrupted play's end of data, if already on its way, is stale from here on.
  ++m_generation;
  // The number has moved on even when nothing plays, which cancels a play() still waiting with an
  // older ticket.
  if (m_isPlaying) {
    audioLog("stopplay");
    m_isPlaying = false;
    if (gOutputUnit) gOutputUnit->stop();
  }
  return m_generation;
}

void AudioPlayer::stopClean(Generation generation) {
  std::lock_guard lock(m_mutex);
  if (generation != m_generation) return;
  m_isPlaying = false;
  releaseOutput();
  audioLog("stopclean");
}

bool AudioPlayer::isPlaying() const {
  std::lock_guard lock(m_mutex);
  return m_isPlaying;
}

bool AudioPlayer::isPlaying(const MemoryBlock* samples) const {
  std::lock_guard lock(m_mutex);
  return m_isPlaying && samples && m_playback && m_playback->data.get() == samples;
}

std::size_t AudioPlayer::playedSamples() const {
  std::lock_guard lock(m_mutex);
  return m_playback ? m_playback->position.load(std::memory_order_relaxed) : 0;
}

std::string AudioPlayer::lastError() const {
  std::lock_guard lock(m_mutex);
  return m_lastError;
}

void AudioPlayer::releaseOutput() {
  if (gOutputUnit) gOutputUnit->stop();
  gOutputUnit.reset();
}
