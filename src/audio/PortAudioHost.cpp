/*
 * Initialises PortAudio once, behind a function-local static, and answers questions about its
 * default output device. The initialisation's result is kept, and the queries go through
 * defaultOutputParameters(), which gives up on an error, so a failed initialisation looks like a
 * missing device. Answers about rates are cached under a mutex.
 */
#include "audio/PortAudioHost.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <portaudio.h>

namespace {

void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
void ignoreJack(const char*) {}

// Probing the host APIs without a sound card or a JACK server prints dozens of lines to stderr.
int initializeQuietly() {
  // The handlers go in first, because the probing they silence happens inside Pa_Initialize().
  snd_lib_error_set_handler(&ignoreAlsa);
  jack_set_error_function(&ignoreJack);
  jack_set_info_function(&ignoreJack);
  return Pa_Initialize();
}

} // namespace

std::shared_ptr<PortAudioHost> PortAudioHost::shared() {
  // Devices share the host, so whichever of them and this reference goes last at exit ends it.
  static const std::shared_ptr<PortAudioHost> host(new PortAudioHost());
  return host;
}

PortAudioHost::PortAudioHost() : m_initError(initializeQuietly()) {}

PortAudioHost::~PortAudioHost() {
  // Pa_Terminate() may only be paired with an initialisation that succeeded.
  if (m_initError == paNoError) Pa_Terminate();
}

// The parameters are complete only when true is returned; on false the device field may already
// have been overwritten.
bool PortAudioHost::defaultOutputParameters(PaStreamParameters& parameters) const {
  if (m_initError != paNoError) return false;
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

bool PortAudioHost::acceptsRate(double sampleRate) {
  // Held during the probe as well, so two threads asking for one rate do not probe it twice.
  std::lock_guard lock(m_mutex);
  const auto known = m_acceptedRates.find(sampleRate);
  if (known != m_acceptedRates.end()) return known->second;
  PaStreamParameters parameters;
  const bool accepted =
      defaultOutputParameters(parameters) &&
      Pa_IsFormatSupported(nullptr, &parameters, sampleRate) == paFormatIsSupported;
  // Refusals are remembered too, even one caused by having no device, so a rate's answer stays the
  // same for the life of the host.
  m_acceptedRates.emplace(sampleRate, accepted);
  return accepted;
}

double PortAudioHost::defaultRate() const {
  PaStreamParameters parameters;
  if (!defaultOutputParameters(parameters)) return 0.0;
  return Pa_GetDeviceInfo(parameters.device)->defaultSampleRate;
}
