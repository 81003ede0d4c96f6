/*
 * Plays at the signal's rate when the device accepts it, and otherwise puts a resampler between
 * the render callback and the device. The device then pulls through a raw pointer to that
 * resampler, so the device has to be stopped before the resampler is freed.
 */
#include "audio/PortAudioOutput.h"

#include "audio/PortAudioDevice.h"
#include "document/VeltranoError.h"

PortAudioOutput::PortAudioOutput() : PortAudioOutput(std::make_unique<PortAudioDevice>()) {}

PortAudioOutput::PortAudioOutput(std::unique_ptr<OutputDevice> device)
    : m_device(std::move(device)) {}

PortAudioOutput::~PortAudioOutput() {
  stop();
}

bool PortAudioOutput::start(double sampleRate, Render render, Finished finished) {
  stop();
  m_lastError.clear();
  const double deviceRate =
      m_device->acceptsRate(sampleRate) ? sampleRate : m_device->defaultRate();
  // A default rate of 0 means no usable device: the signal's rate is passed on so that the
  // device's start() fails with its own reason. A refused 22050 with a default of 48000 goes on to
  // resample at a ratio of about 2.18.
  if (deviceRate <= 0.0 || deviceRate == sampleRate)
    return m_device->start(sampleRate, std::move(render), std::move(finished));
  try {
    m_resampler = std::make_unique<StreamResampler>(std::move(render), sampleRate, deviceRate);
  } catch (const VeltranoError& e) {
    m_lastError = e.reason;
    return false;
  }
  StreamResampler* resampler = m_resampler.get();
  return m_device->start(
      deviceRate,
      [resampler](std::span<float* const> buffers, std::size_t frames) {
        return resampler->pull(buffers, frames);
      },
      std::move(finished));
}

void PortAudioOutput::stop() {
  m_device->stop();
  m_resampler.reset(); // no callback can reach it any more
}

std::string PortAudioOutput::lastError() const {
  // A resampler error comes first; start() clears it so that an old one cannot hide the device's.
  return m_lastError.empty() ? m_device->lastError() : m_lastError;
}

std::unique_ptr<AudioOutput> makePortAudioOutput() {
  return std::make_unique<PortAudioOutput>();
}
