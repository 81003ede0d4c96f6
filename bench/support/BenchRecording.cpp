#include "BenchRecording.h"

#include "document/WaveFile.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kSampleRate = 11025;

std::vector<float> glidingTone(double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * kSampleRate));
  double phase = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    phase += 2.0 * std::numbers::pi * (120.0 + 30.0 * std::sin(2.0 * std::numbers::pi * t)) /
             kSampleRate;
    double s = 0.0;
    for (int h = 1; h <= 12; ++h)
      s += std::sin(h * phase) / h;
    samples[i] = static_cast<float>(0.2 * s);
  }
  return samples;
}

} // namespace

BenchRecording::BenchRecording(double seconds)
    : m_path(std::filesystem::temp_directory_path() /
             ("veltrano-bench-" + std::to_string(::getpid()) + "-" +
              std::to_string(static_cast<long long>(seconds)) + "s.wav")) {
  const std::vector<std::byte> bytes = waveFileBytes(glidingTone(seconds), kSampleRate);
  std::ofstream(m_path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

BenchRecording::~BenchRecording() {
  std::error_code ignored;
  std::filesystem::remove(m_path, ignored);
}
