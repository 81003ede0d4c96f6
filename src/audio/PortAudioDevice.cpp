/*
 * Drives one PortAudio stream from opening to closing and forwards its callbacks to the functions
 * given to start(). PortAudio gets this object's address as user data, so the object must outlive
 * the stream, which the destructor ensures by stopping first. Two atomic flags, one set by the
 * render callback and one by stop(), decide whether the end of a stream counts as the end of the
 * data.
 */
#include "audio/PortAudioDevice.h"

#include "audio/AudioLog.h"
#include "audio/PortAudioHost.h"

#include <algorithm>
#include <portaudio.h>
#include <string>

namespace {

constexpr const char* kNoDevice = "no audio output device was found";

} // namespace

PortAudioDevice::PortAudioDevice() : m_host(PortAudioHost::shared()) {}

PortAudioDevice::~PortAudioDevice() {
  stop();
}

bool PortAudioDevice::acceptsRate(double sampleRate) {
  return m_host->acceptsRate(sampleRate);
}

double PortAudioDevice::defaultRate() {
  return m_host->defaultRate();
}

// Closes a stream that opened but could not be set up or started, so a failed start() leaves
// m_stream null. An initialisation error arrives here with no stream at all.
bool PortAudioDevice::fail(const std::string& logPrefix, int code) {
  audioLog(logPrefix + std::to_string(code));
  m_lastError = Pa_GetErrorText(code);
  if (m_stream) Pa_CloseStream(m_stream);
  m_stream = nullptr;
  return false;
}

bool PortAudioDevice::start(double sampleRate, Render render, Finished finished) {
  // The old stream must be gone before m_render is replaced, as its callback may be running that
  // very function.
  stop();
  if (m_host->initError() != paNoError) return fail("Pa_Initialize=", m_host->initError());
  PaStreamParameters parameters;
  if (!m_host->defaultOutputParameters(parameters)) {
    audioLog("FindNextComponent");
    m_lastError = kNoDevice;
    return false;
  }
  m_render = std::move(render);
  m_finished = std::move(finished);
  m_renderEnded = false;
  m_stopping = false;
  // A local handle keeps m_stream null until the opening has succeeded, so fail() never closes a
  // stream that did not open.
  PaStream* stream = nullptr;
  const PaError opened =
      Pa_OpenStream(&stream, nullptr, &parameters, sampleRate, paFramesPerBufferUnspecified,
                    paClipOff, &PortAudioDevice::callback, this);
  if (opened != paNoError) return fail("AudioUnitInitialize=", opened);
  m_stream = stream;
  // PortAudio takes this callback only while the stream is stopped, hence before Pa_StartStream().
  const PaError registered =
      Pa_SetStreamFinishedCallback(m_stream, &PortAudioDevice::streamFinished);
  if (registered != paNoError) return fail("AudioUnitSetProperty-CB=", registered);
  const PaError started = Pa_StartStream(m_stream);
  if (started != paNoError) return fail("AudioOutputUnitStart=", started);
  m_lastError.clear();
  return true;
}

void PortAudioDevice::stop() {
  if (!m_stream) return;
  // Raised before the abort, which itself leads to streamFinished(); otherwise an interrupted play
  // whose render had just ended could be reported as finished.
  m_stopping = true;
  Pa_AbortStream(m_stream);
  Pa_CloseStream(m_stream);
  m_stream = nullptr;
}

bool PortAudioDevice::active() const {
  // Pa_IsStreamActive() returns a negative code on error, which must not count as active.
  return m_stream && Pa_IsStreamActive(m_stream) == 1;
}

int PortAudioDevice::callback(const void*, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo*, unsigned long, void* self) {
  auto* device = static_cast<PortAudioDevice*>(self);
  float* samples = static_cast<float*>(output);
  // With one channel the interleaved block is itself the channel's buffer, so the render writes
  // straight into it.
  float* const buffers[] = {samples};
  if (device->m_render(buffers, frames)) return paContinue;
  // PortAudio still plays the buffer returned with paComplete, so it has to hold silence.
  std::fill(samples, samples + frames, 0.0f);
  device->m_renderEnded = true;
  return paComplete;
}

// PortAudio calls this once the last buffer has been played, and also when a stream is aborted.
void PortAudioDevice::streamFinished(void* self) {
  auto* device = static_cast<PortAudioDevice*>(self);
  if (device->m_renderEnded && !device->m_stopping && device->m_finished) device->m_finished();
}
