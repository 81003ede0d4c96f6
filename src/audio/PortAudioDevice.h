/*
 * Declares an output device that holds at most one open PortAudio stream, together with the
 * functions it pulls samples from and reports its end to.
 */
#pragma once

#include "audio/AudioOutput.h"

#include <atomic>
#include <memory>
#include <string>

class PortAudioHost;

// Repeats PortAudio's own declarations, so that users of this header need not include portaudio.h.
typedef void PaStream;
struct PaStreamCallbackTimeInfo;

// The default output device through PortAudio: one mono 32-bit float stream. Instances are cheap:
// they share the process's one initialised PortAudio.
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

  // Held for the device's lifetime, so that PortAudio is not terminated while a stream is open.
  std::shared_ptr<PortAudioHost> m_host;
  // Null whenever no stream is open; stop() and active() rely on it.
  PaStream* m_stream = nullptr;
  Render m_render;
  Finished m_finished;
  // Atomic because PortAudio's thread and the thread calling start() or stop() both use the flags.
  std::atomic<bool> m_renderEnded = false;
  std::atomic<bool> m_stopping = false;
  std::string m_lastError;
};
