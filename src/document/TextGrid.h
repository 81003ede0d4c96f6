#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A segmentation of a recording as Praat writes it in a TextGrid file: tiers of labelled
// intervals or of labelled points. Times in seconds from the start of the recording.

struct AnnotationInterval {
  double startS = 0.0;
  double endS = 0.0;
  std::string text; // UTF-8; empty for an unlabelled stretch
};

struct AnnotationPoint {
  double timeS = 0.0;
  std::string mark; // UTF-8
};

struct AnnotationTier {
  std::string name;
  bool intervals = true; // an interval tier; otherwise a point tier
  double startS = 0.0;
  double endS = 0.0;
  std::vector<AnnotationInterval> spans; // interval tiers: in time order, none overlapping
  std::vector<AnnotationPoint> points;   // point tiers: in time order
};

struct Annotations {
  double startS = 0.0;
  double endS = 0.0;
  std::vector<AnnotationTier> tiers;
};

// The name of every refusal of a TextGrid file; its reason names the line.
inline constexpr std::string_view kAnnotationsError = "Error in reading the annotations";

// Reads a TextGrid in Praat's long or short text form, UTF-8 (with or without a byte-order mark)
// or UTF-16 with its byte-order mark. Throws VeltranoError named kAnnotationsError, with the
// reason beginning "line N:", when the bytes are no such file: a missing or malformed value,
// times that run backwards or outside their tier, overlapping intervals, counts the file does
// not hold. Nothing is returned in part.
Annotations parseTextGrid(std::string_view bytes);

// The TextGrid file at `path`, read as parseTextGrid reads its bytes. Throws VeltranoError named
// kAnnotationsError for a file that cannot be read or is larger than a parameter file may be.
Annotations readTextGridFile(const std::filesystem::path& path);

// NAME.TextGrid beside the recording NAME.wav (either case of the extension), when there is one.
std::optional<std::filesystem::path> textGridBeside(const std::filesystem::path& recording);
