/*
 * Builds the fixed track lists that tell a drawing view which table rows to paint, in which
 * tracing colour, and which amplitude row can hide them.
 */
#include "DrawingTracks.h"

std::vector<DrawingTrack> formantTracks() {
  return {{kF1, "f1", "", kA1F, 1},
          {kF2, "f2", "", kA2F, 2},
          {kF3, "f3", "", kA3F, 3},
          {kF4, "f4", "", kA4F, 4},
          {kF5, "f5", "", kA5F, 5}};
}

std::vector<DrawingTrack> amplitudeTracks(bool coloured) {
  // An empty entry makes drawTrack fall back to black, so both variants share one list.
  const auto colour = [coloured](int entry) {
    return coloured ? std::optional(entry) : std::nullopt;
  };
  return {{kA1F, "a1f", "A1F", std::nullopt, colour(1)},
          {kA2F, "a2f", "A2F", std::nullopt, colour(2)},
          {kA3F, "a3f", "A3F", std::nullopt, colour(3)},
          {kA4F, "a4f", "A4F", std::nullopt, colour(4)},
          {kA5F, "a5f", "A5F", std::nullopt, colour(5)},
          {kAV, "av", "AV", std::nullopt, std::nullopt},
          {kAPV, "apv", "APV", std::nullopt, std::nullopt}};
}
