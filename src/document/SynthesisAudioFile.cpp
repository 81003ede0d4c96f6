/*
 * Picks a free file name for a synthesis recording and tells whether a chosen path is one of a
 * given set of files.
 */
#include "SynthesisAudioFile.h"

#include <string>
#include <system_error>

namespace fs = std::filesystem;

fs::path proposedSynthesisAudioPath(const fs::path& documentFile) {
  const std::string stem = documentFile.stem().string();
  const fs::path folder = documentFile.parent_path();
  // The number joins only after a clash: with a-synth.wav taken, the next try is a-synth-2.wav.
  fs::path proposal = folder / (stem + "-synth.wav");
  std::error_code ec;
  for (int n = 2; fs::exists(proposal, ec) || ec; ++n)
    proposal = folder / (stem + "-synth-" + std::to_string(n) + ".wav");
  return proposal;
}

std::optional<fs::path> sameFileAmong(const fs::path& target, std::span<const fs::path> files) {
  for (const fs::path& file : files) {
    std::error_code ec;
    // This overload reports failure through ec and returns false instead of throwing, so one
    // unreadable entry does not end the search.
    if (!file.empty() && fs::equivalent(target, file, ec)) return file;
  }
  return std::nullopt;
}
