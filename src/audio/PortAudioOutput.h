#pragma once

#include "audio/AudioOutput.h"
#include "audio/StreamResampler.h"

#include <memory>
#include <string>

// The output the application plays through: the default device at the signal's rate, or, when
// the device refuses that rate, at the device's own rate with the signal resampled on the way.
class PortAudioOutput : public AudioOutput {
public:
  PortAudioOutput(); // the default PortAudio device
  explicit PortAudioOutput(std::unique_ptr<OutputDevice> device);
  ~PortAudioOutput() override;

  bool start(double sampleRate, Render render, Finished finished) override;
  void stop() override;
  bool active() const override { return m_device->active(); }
  std::string lastError() const override;

private:
  std::unique_ptr<OutputDevice> m_device;
  std::unique_ptr<StreamResampler> m_resampler; // only while a resampled stream may run
  std::string m_lastError;
};

std::unique_ptr<AudioOutput> makePortAudioOutput();
