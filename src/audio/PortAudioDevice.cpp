#include "audio/PortAudioDevice.h"

#include "audio/AudioLog.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <portaudio.h>
#include <string>

namespace {

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
void ignoreJack(const char*) {}

// Probing the host APIs without a sound card or a JACK server prints dozens of lines to stderr.
int initializeQuietly() {
  snd_lib_error_set_handler(&ignoreAlsa);
  jack_set_error_function(&ignoreJack);
  jack_set_info_function(&ignoreJack);
  return Pa_Initialize();
}

constexpr const char* kNoDevice = "no audio output device was found";

bool defaultOutputParameters(PaStreamParameters& parameters) {
  parameters.device = Pa_GetDefaultOutputDevice();
  if (parameters.device == paNoDevice) return false;
  const PaDeviceInfo* info = Pa_GetDeviceInfo(parameters.device);
  if (!info) return false;
  parameters.channelCount = 1;
  parameters.sampleFormat = paFloat32;
  parameters.suggestedLatency = info->defaultLowOutputLatency;
  parameters.hostApiSpecificStreamInfo = nullptr;
  return true;
}

} // namespace

PortAudioDevice::PortAudioDevice() : m_initError(initializeQuietly()) {}

PortAudioDevice::~PortAudioDevice() {
  stop();
  if (m_initError == paNoError) Pa_Terminate();
}

bool PortAudioDevice::acceptsRate(double sampleRate) {
  PaStreamParameters parameters;
  return m_initError == paNoError && defaultOutputParameters(parameters) &&
         Pa_IsFormatSupported(nullptr, &parameters, sampleRate) == paFormatIsSupported;
}

double PortAudioDevice::defaultRate() {
  PaStreamParameters parameters;
  if (m_initError != paNoError || !defaultOutputParameters(parameters)) return 0.0;
  return Pa_GetDeviceInfo(parameters.device)->defaultSampleRate;
}

bool PortAudioDevice::fail(const std::string& logPrefix, int code) {
  audioLog(logPrefix + std::to_string(code));
  m_lastError = Pa_GetErrorText(code);
  if (m_stream) Pa_CloseStream(m_stream);
  m_stream = nullptr;
  return false;
}

bool PortAudioDevice::start(double sampleRate, Render render, Finished finished) {
  stop();
  if (m_initError != paNoError) return fail("Pa_Initialize=", m_initError);
  PaStreamParameters parameters;
  if (!defaultOutputParameters(parameters)) {
    audioLog("FindNextComponent");
    m_lastError = kNoDevice;
    return false;
  }
  m_render = std::move(render);
  m_finished = std::move(finished);
  m_renderEnded = false;
  m_stopping = false;
  PaStream* stream = nullptr;
  const PaError opened =
      Pa_OpenStream(&stream, nullptr, &parameters, sampleRate, paFramesPerBufferUnspecified,
                    paClipOff, &PortAudioDevice::callback, this);
  if (opened != paNoError) return fail("AudioUnitInitialize=", opened);
  m_stream = stream;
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
  m_stopping = true;
  Pa_AbortStream(m_stream);
  Pa_CloseStream(m_stream);
  m_stream = nullptr;
}

bool PortAudioDevice::active() const {
  return m_stream && Pa_IsStreamActive(m_stream) == 1;
}

int PortAudioDevice::callback(const void*, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo*, unsigned long, void* self) {
  auto* device = static_cast<PortAudioDevice*>(self);
  float* samples = static_cast<float*>(output);
  float* const buffers[] = {samples};
  if (device->m_render(buffers, frames)) return paContinue;
  std::fill(samples, samples + frames, 0.0f);
  device->m_renderEnded = true;
  return paComplete;
}

// PortAudio calls this once the last buffer has been played, and also when a stream is aborted.
void PortAudioDevice::streamFinished(void* self) {
  auto* device = static_cast<PortAudioDevice*>(self);
  if (device->m_renderEnded && !device->m_stopping && device->m_finished) device->m_finished();
}
