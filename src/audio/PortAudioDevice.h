#pragma once

#include "audio/AudioOutput.h"

#include <atomic>
#include <string>

typedef void PaStream;
struct PaStreamCallbackTimeInfo;

// The default output device through PortAudio: one mono 32-bit float stream.
//
// Each instance initializes PortAudio for its lifetime (so a device plugged in since the last
// play is seen). PortAudio's initialization is not thread-safe: create and destroy instances
// from one thread at a time, as the player does under its lock.
class PortAudioDevice : public OutputDevice {
public:
  PortAudioDevice();
  ~PortAudioDevice() override;
  PortAudioDevice(const PortAudioDevice&) = delete;
  PortAudioDevice& operator=(const PortAudioDevice&) = delete;

  bool acceptsRate(double sampleRate) override;
  double defaultRate() override;
  bool start(double sampleRate, Render render, Finished finished) override;
  void stop() override;
  bool active() const override;
  std::string lastError() const override { return m_lastError; }

private:
  static int callback(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* timeInfo, unsigned long statusFlags,
                      void* self);
  static void streamFinished(void* self);
  bool fail(const std::string& logPrefix, int code);

  int m_initError;
  PaStream* m_stream = nullptr;
  Render m_render;
  Finished m_finished;
  std::atomic<bool> m_renderEnded = false;
  std::atomic<bool> m_stopping = false;
  std::string m_lastError;
};
