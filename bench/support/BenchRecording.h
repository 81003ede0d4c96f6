#pragma once

#include <filesystem>

// A synthetic recording written to a temporary WAV file for the length of a benchmark, so that
// the benchmarks need no data files: a 16-bit mono 11025-Hz voice-like signal.
class BenchRecording {
public:
  explicit BenchRecording(double seconds);
  ~BenchRecording();
  BenchRecording(const BenchRecording&) = delete;
  BenchRecording& operator=(const BenchRecording&) = delete;

  const std::filesystem::path& path() const { return m_path; }

private:
  std::filesystem::path m_path;
};
