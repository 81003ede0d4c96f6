#pragma once

#include "audio/AudioOutput.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What a capture output received, shared so that it outlives the output (a player releases its
// output at the end of a play). Safe to read while the output still writes.
class CaptureLog {
public:
  void begin(double sampleRate);
  void append(std::span<float* const> buffers, std::size_t frames);

  double sampleRate() const;
  std::size_t bufferCount() const;
  // Every sample the output pulled into buffer `channel`, in order.
  std::vector<float> samples(std::size_t channel = 0) const;

private:
  mutable std::mutex m_mutex;
  double m_sampleRate = 0.0;
  std::size_t m_buffers = 0;
  std::vector<std::vector<float>> m_channels;
};

struct CaptureSettings {
  std::size_t channels = 1;
  std::size_t framesPerBuffer = 512;
  // Pause after each buffer, to keep a play running while a test acts on it.
  std::chrono::microseconds bufferPeriod{0};
  // When set, start() fails with this text, as a device that cannot play.
  std::string refuseWith;
};

// An in-process output for tests: its own thread pulls fixed-size buffers through the render
// callback as fast as it can (or once per bufferPeriod) and keeps them in a CaptureLog.
class CaptureAudioOutput : public AudioOutput {
public:
  explicit CaptureAudioOutput(CaptureSettings settings = {},
                              std::shared_ptr<CaptureLog> log = std::make_shared<CaptureLog>());
  ~CaptureAudioOutput() override;

  bool start(double sampleRate, Render render, Finished finished) override;
  void stop() override;
  bool active() const override { return m_active; }
  std::string lastError() const override { return m_lastError; }

  const std::shared_ptr<CaptureLog>& log() const { return m_log; }

private:
  void pullUntilEnd(Render render, Finished finished);

  CaptureSettings m_settings;
  std::shared_ptr<CaptureLog> m_log;
  std::thread m_thread;
  std::atomic<bool> m_stopRequested = false;
  std::atomic<bool> m_active = false;
  std::string m_lastError;
};
