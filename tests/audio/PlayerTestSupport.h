#pragma once

#include "audio/AudioPlayer.h"
#include "audio/CaptureAudioOutput.h"
#include "document/MemoryBlock.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

inline SharedBlock makeBlock(const std::vector<float>& samples) {
  auto block = std::make_shared<MemoryBlock>(samples.size() * sizeof(float));
  if (!samples.empty()) std::memcpy(block->as<float>().data(), samples.data(), block->size());
  return block;
}

inline CaptureSettings captureOf(std::size_t framesPerBuffer, std::size_t channels = 1,
                                 std::chrono::microseconds bufferPeriod = {}) {
  CaptureSettings settings;
  settings.framesPerBuffer = framesPerBuffer;
  settings.channels = channels;
  settings.bufferPeriod = bufferPeriod;
  return settings;
}

// 1, 2, 3, ...: every sample differs, so order and offsets show.
inline std::vector<float> countingSamples(std::size_t count, float first = 1.0f) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = first + float(i);
  return samples;
}

// Receives the player's ends of data on the output thread, as the window layer's queued call
// would, and hands them to the test thread. Declare it before the player so it outlives it.
class EndOfDataQueue {
public:
  AudioPlayer::EndOfData delegate() {
    return [this](AudioPlayer::Generation generation) {
      std::lock_guard lock(m_mutex);
      m_ends.push_back(generation);
      m_arrived.notify_all();
    };
  }

  // The n-th end (0-based), waiting for it a while.
  std::optional<AudioPlayer::Generation>
  wait(std::size_t n = 0, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, limit, [&] { return m_ends.size() > n; })) return std::nullopt;
    return m_ends[n];
  }

  std::vector<AudioPlayer::Generation> received() {
    std::lock_guard lock(m_mutex);
    return m_ends;
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<AudioPlayer::Generation> m_ends;
};
