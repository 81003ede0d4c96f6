/*
 * Feeds hand-made formant candidates, one list per frame, to trackFormants and checks the tracks
 * it returns. frameOf builds the candidates from the vowel's frequencies, so the right track is
 * known even where candidates are missing, and expectRising checks the order of the tracks within
 * a frame.
 */
#include "copysynthesis/FormantTracker.h"

#include <gtest/gtest.h>

namespace {

constexpr std::array<double, kTrackedFormants> kVowel = {600, 1400, 2500, 3400, 4300};

// Candidate k lies at kVowel[k] + drift * (k + 1): with a drift of 10, f2 (k = 1) is at 1420 Hz.
// Its bandwidth is 80 + 20 * k.
std::vector<FormantCandidate> frameOf(std::initializer_list<int> formants, double drift) {
  std::vector<FormantCandidate> out;
  for (const int k : formants)
    out.push_back({kVowel[k] + drift * (k + 1), 80.0 + 20.0 * k});
  return out;
}

void expectRising(const std::vector<FormantFrameTracks>& tracks) {
  for (std::size_t t = 0; t < tracks.size(); ++t)
    for (int k = 1; k < kTrackedFormants; ++k)
      ASSERT_LT(tracks[t].frequency[k - 1], tracks[t].frequency[k]) << "frame " << t;
}

TEST(FormantTracker, ADroppedFormantIsInterpolatedFromItsNeighbours) {
  std::vector<std::vector<FormantCandidate>> candidates;
  for (int t = 0; t < 40; ++t) {
    const double drift = t; // every formant rises a little each frame
    if (t >= 15 && t < 25)
      candidates.push_back(frameOf({0, 2, 3, 4}, drift)); // f2 drops out
    else
      candidates.push_back(frameOf({0, 1, 2, 3, 4}, drift));
  }
  const std::vector<FormantFrameTracks> tracks = trackFormants(candidates);
  ASSERT_EQ(tracks.size(), 40u);
  expectRising(tracks);
  // The drift is linear, so linear interpolation over the gap is exact: f2 goes from 1428 Hz at
  // frame 14 to 1450 at frame 25, which gives 1440 at frame 20.
  for (int t = 0; t < 40; ++t) {
    for (int k = 0; k < kTrackedFormants; ++k)
      EXPECT_NEAR(tracks[t].frequency[k], kVowel[k] + t * (k + 1.0), 1e-6)
          << "frame " << t << " f" << k + 1;
  }
}

TEST(FormantTracker, SpuriousPolesAndSilenceDoNotBreakTheTracks) {
  std::vector<std::vector<FormantCandidate>> candidates;
  for (int t = 0; t < 30; ++t) {
    std::vector<FormantCandidate> frame = frameOf({0, 1, 2, 3, 4}, 0.0);
    if (t % 3 == 0) frame.push_back({1000.0, 400.0}); // a wide pole between f1 and f2
    // Clearing comes after the wide pole is added, so frame 12 is empty as well.
    if (t >= 10 && t < 14) frame.clear();             // silence
    candidates.push_back(frame);
  }
  const std::vector<FormantFrameTracks> tracks = trackFormants(candidates);
  expectRising(tracks);
  for (const FormantFrameTracks& f : tracks)
    for (int k = 0; k < kTrackedFormants; ++k)
      EXPECT_DOUBLE_EQ(f.frequency[k], kVowel[k]);
}

TEST(FormantTracker, TracksStayInsideTheSynthesizersRanges) {
  // Poles crowded together, and none at all: the tracks keep their order and ranges.
  const std::vector<std::vector<FormantCandidate>> candidates = {
      {{150.0, 50.0}, {180.0, 50.0}, {210.0, 50.0}, {240.0, 50.0}, {5400.0, 50.0}}, {}};
  // The same settings go to the tracker and to the checks, so the limits compared are the ones it
  // was given.
  const FormantTrackerSettings settings;
  const std::vector<FormantFrameTracks> tracks = trackFormants(candidates, settings);
  expectRising(tracks);
  for (const FormantFrameTracks& f : tracks)
    for (int k = 0; k < kTrackedFormants; ++k) {
      EXPECT_GE(f.frequency[k], settings.lowest[k]);
      EXPECT_LE(f.frequency[k], settings.highest[k]);
    }
  EXPECT_TRUE(trackFormants({}).empty());
}

} // namespace
