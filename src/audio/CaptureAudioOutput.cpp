/*
 * Pulls rendered audio on a private thread and keeps it in a mutex-guarded log that can outlive
 * the output. start() launches pullUntilEnd(), which alternates between the render callback and
 * the log until the render returns false or stop() raises the stop flag. stop() joins that thread,
 * so neither callback runs once it has returned; for the same reason it must not be called from
 * inside a callback.
 */
#include "audio/CaptureAudioOutput.h"

void CaptureLog::begin(double sampleRate) {
  std::lock_guard lock(m_mutex);
  m_sampleRate = sampleRate;
}

// A repeated begin() replaces only the rate, so a second play through the same log is appended
// behind the first.
void CaptureLog::append(std::span<float* const> buffers, std::size_t frames) {
  std::lock_guard lock(m_mutex);
  if (m_channels.size() < buffers.size()) m_channels.resize(buffers.size());
  for (std::size_t c = 0; c < buffers.size(); ++c)
    m_channels[c].insert(m_channels[c].end(), buffers[c], buffers[c] + frames);
  ++m_buffers;
}

double CaptureLog::sampleRate() const {
  std::lock_guard lock(m_mutex);
  return m_sampleRate;
}

std::size_t CaptureLog::bufferCount() const {
  std::lock_guard lock(m_mutex);
  return m_buffers;
}

std::vector<float> CaptureLog::samples(std::size_t channel) const {
  std::lock_guard lock(m_mutex);
  return channel < m_channels.size() ? m_channels[channel] : std::vector<float>{};
}

CaptureAudioOutput::CaptureAudioOutput(CaptureSettings settings, std::shared_ptr<CaptureLog> log)
    : m_settings(std::move(settings)), m_log(std::move(log)) {}

CaptureAudioOutput::~CaptureAudioOutput() {
  stop();
}

bool CaptureAudioOutput::start(double sampleRate, Render render, Finished finished) {
  // Assigning to a std::thread that is still joinable terminates the program, so the previous one
  // is joined first.
  stop();
  if (!m_settings.refuseWith.empty()) {
    m_lastError = m_settings.refuseWith;
    return false;
  }
  m_lastError.clear();
  m_log->begin(sampleRate);
  // Both flags are set before the thread exists; set later, they could overwrite the false that a
  // very short play stores in m_active.
  m_stopRequested = false;
  m_active = true;
  m_thread =
      std::thread(&CaptureAudioOutput::pullUntilEnd, this, std::move(render), std::move(finished));
  return true;
}

void CaptureAudioOutput::stop() {
  m_stopRequested = true;
  // A thread that ran to its end by itself is still joinable and needs this join too.
  if (m_thread.joinable()) m_thread.join();
  m_active = false;
}

void CaptureAudioOutput::pullUntilEnd(Render render, Finished finished) {
  std::vector<std::vector<float>> storage(m_settings.channels,
                                          std::vector<float>(m_settings.framesPerBuffer));
  std::vector<float*> buffers;
  for (auto& channel : storage)
    buffers.push_back(channel.data());

  while (!m_stopRequested) {
    if (!render(buffers, m_settings.framesPerBuffer)) {
      m_active = false;
      // A render that ends while a stop is pending is not reported as finished.
      if (!m_stopRequested && finished) finished();
      return;
    }
    m_log->append(buffers, m_settings.framesPerBuffer);
    if (m_settings.bufferPeriod.count() > 0) std::this_thread::sleep_for(m_settings.bufferPeriod);
  }
}
