#include "audio/StreamResampler.h"

#include "document/VeltranoError.h"

#include <algorithm>
#include <samplerate.h>

namespace {
constexpr std::size_t kSourceFramesPerPull = 256;
}

StreamResampler::StreamResampler(AudioOutput::Render source, double sourceRate, double targetRate)
    : m_source(std::move(source)), m_ratio(targetRate / sourceRate), m_input(kSourceFramesPerPull) {
  if (!(sourceRate > 0.0) || !(targetRate > 0.0) || !src_is_valid_ratio(m_ratio))
    throw VeltranoError("Audio Error", "cannot convert " + std::to_string(sourceRate) +
                                           " Hz to the device's " + std::to_string(targetRate) +
                                           " Hz");
  int error = 0;
  m_state = src_callback_new(&StreamResampler::supply, SRC_SINC_MEDIUM_QUALITY, 1, &error, this);
  if (!m_state) throw VeltranoError("Audio Error", src_strerror(error));
}

StreamResampler::~StreamResampler() {
  src_delete(m_state);
}

long StreamResampler::supply(void* self, float** data) {
  auto* resampler = static_cast<StreamResampler*>(self);
  float* const buffers[] = {resampler->m_input.data()};
  *data = resampler->m_input.data();
  // Zero frames tells libsamplerate the input has ended; it then flushes its filter. It asks
  // again on later reads, and an ended source is not pulled twice.
  if (!resampler->m_sourceEnded && resampler->m_source(buffers, kSourceFramesPerPull))
    return long(kSourceFramesPerPull);
  resampler->m_sourceEnded = true;
  return 0;
}

bool StreamResampler::pull(std::span<float* const> buffers, std::size_t frames) {
  if (m_drained || buffers.empty()) return false;
  const long made = src_callback_read(m_state, m_ratio, long(frames), buffers[0]);
  if (made <= 0) {
    m_drained = true;
    return false;
  }
  if (std::size_t(made) < frames) {
    std::fill(buffers[0] + made, buffers[0] + frames, 0.0f);
    m_drained = true; // the tail goes out padded; the next pull reports the end
  }
  for (float* buffer : buffers.subspan(1))
    std::copy_n(buffers[0], frames, buffer);
  return true;
}
