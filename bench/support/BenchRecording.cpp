/*
 * The constructor synthesizes the signal and writes it out, and the destructor deletes the file,
 * so the path is good just for the object's lifetime.
 */
#include "BenchRecording.h"

#include "VoiceLikeSignal.h"
#include "document/WaveFile.h"

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kSampleRate = 11025;

} // namespace

// The process id keeps concurrent runs apart, but two objects of equal whole seconds in one
// process share a file.
BenchRecording::BenchRecording(double seconds)
    : m_path(std::filesystem::temp_directory_path() /
             ("veltrano-bench-" + std::to_string(::getpid()) + "-" +
              std::to_string(static_cast<long long>(seconds)) + "s.wav")) {
  const std::vector<std::byte> bytes =
      waveFileBytes(voiceLikeSignal(seconds, kSampleRate), kSampleRate);
  // The temporary stream closes at the end of this statement, so the data is flushed before a
  // benchmark opens the path.
  std::ofstream(m_path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

BenchRecording::~BenchRecording() {
  std::error_code ignored;
  std::filesystem::remove(m_path, ignored);
}
