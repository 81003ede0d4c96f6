#pragma once

#include <map>
#include <memory>
#include <mutex>

struct PaStreamParameters;

// PortAudio for the whole process. Initialising it probes every host API and device, which is
// slow and not thread-safe, so it happens once, on first use, with the host APIs' chatter on
// standard error silenced, and lasts until the process ends. What the default output device
// accepts is probed once per rate and remembered (PortAudio sees the devices of the moment it
// was initialised anyway).
class PortAudioHost {
public:
  static std::shared_ptr<PortAudioHost> shared();
  ~PortAudioHost();
  PortAudioHost(const PortAudioHost&) = delete;
  PortAudioHost& operator=(const PortAudioHost&) = delete;

  // PortAudio's error code of the initialisation, 0 when it succeeded.
  int initError() const { return m_initError; }
  // Mono 32-bit float parameters of the default output device; false when there is none.
  bool defaultOutputParameters(PaStreamParameters& parameters) const;
  bool acceptsRate(double sampleRate);
  // The rate the default output device prefers; 0 when there is none.
  double defaultRate() const;

private:
  PortAudioHost();

  int m_initError;
  std::mutex m_mutex;
  std::map<double, bool> m_acceptedRates;
};
