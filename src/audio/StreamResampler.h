#pragma once

#include "audio/AudioOutput.h"

#include <cstddef>
#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

// Converts a render callback at one rate into a render callback at another, streaming with
// libsamplerate. Everything is allocated on construction: pull() allocates nothing, so it may
// run on a device's real-time thread.
class StreamResampler {
public:
  // Throws VeltranoError("Audio Error", ...) when the converter cannot be made.
  StreamResampler(AudioOutput::Render source, double sourceRate, double targetRate);
  ~StreamResampler();
  StreamResampler(const StreamResampler&) = delete;
  StreamResampler& operator=(const StreamResampler&) = delete;

  // The Render contract at the target rate: the same samples in every buffer; false once the
  // source has ended and the converter's tail is out.
  bool pull(std::span<float* const> buffers, std::size_t frames);

private:
  static long supply(void* self, float** data);

  AudioOutput::Render m_source;
  double m_ratio;
  std::vector<float> m_input;
  SRC_STATE* m_state = nullptr;
  bool m_sourceEnded = false;
  bool m_drained = false;
};
