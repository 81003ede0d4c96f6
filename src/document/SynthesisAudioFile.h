#pragma once

#include <filesystem>
#include <optional>
#include <span>

// Where File > Save Audio... proposes to write the synthesis of the document saved (or to be
// saved) at `documentFile`: NAME-synth.wav beside it, or the first of NAME-synth-2.wav,
// NAME-synth-3.wav, ... that does not exist yet, so that the proposal never names the recording
// the document was made from.
std::filesystem::path proposedSynthesisAudioPath(const std::filesystem::path& documentFile);

// The one of `files` that `target` is (the same file under any name, links followed), if any;
// a `target` that does not exist yet is none of them.
std::optional<std::filesystem::path> sameFileAmong(const std::filesystem::path& target,
                                                   std::span<const std::filesystem::path> files);
