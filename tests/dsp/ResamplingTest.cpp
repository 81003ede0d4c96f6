/*
 * Checks resampledSignal by converting one second of known tones and comparing the result with the
 * same tones generated directly at the new rate. Such a comparison catches a wrong gain, a time
 * shift and aliasing at once. Signals travel as a SharedSignal: a shared block of floats, a sample
 * count and a rate. Empty signals must pass through, and rates that can't be converted must raise
 * a VeltranoError whose text names the usable range.
 */
#include "dsp/Resampling.h"

#include "document/VeltranoError.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

namespace {

struct Tone {
  double frequency;
  double amplitude;
};

// One second of the tones, sampled at `rate`.
std::vector<float> tones(double rate, const std::vector<Tone>& parts) {
  std::vector<float> x(static_cast<std::size_t>(rate));
  for (std::size_t i = 0; i < x.size(); ++i) {
    double v = 0.0;
    for (const Tone& t : parts)
      v += t.amplitude * std::sin(2.0 * std::numbers::pi * t.frequency * i / rate);
    x[i] = static_cast<float>(v);
  }
  return x;
}

SharedSignal signalOf(const std::vector<float>& samples, double rate) {
  // MemoryBlock is sized in bytes, the signal's count in samples.
  auto block = std::make_shared<MemoryBlock>(samples.size() * sizeof(float));
  std::copy(samples.begin(), samples.end(), block->as<float>().begin());
  return {std::move(block), samples.size(), rate};
}

// The filter's ends see the signal start and stop: compare inside them.
constexpr std::size_t kEdge = 200;

double largestDifference(std::span<const float> a, const std::vector<float>& b) {
  double d = 0.0;
  // Written as a sum because the sizes are unsigned: min - kEdge would wrap around for a signal
  // shorter than the edge. Signals of 400 samples or fewer compare nothing and give 0.
  for (std::size_t i = kEdge; i + kEdge < std::min(a.size(), b.size()); ++i)
    d = std::max(d, std::fabs(static_cast<double>(a[i]) - b[i]));
  return d;
}

struct Conversion {
  double from;
  double to;
};

void PrintTo(const Conversion& c, std::ostream* os) {
  *os << c.from << " Hz to " << c.to << " Hz";
}

class ResampledSignal : public testing::TestWithParam<Conversion> {};

// Tones below both Nyquist frequencies come through as they are, sample for sample at the new
// rate; a tone between the two is taken out instead of folding down into the band.
TEST_P(ResampledSignal, KeepsTheBandBothRatesShareAndNothingAboveIt) {
  const Conversion c = GetParam();
  // The highest tone, 4100 Hz, lies well below 5512.5 Hz, the lowest Nyquist frequency used, so it
  // stays clear of the filter's slope.
  const std::vector<Tone> inBand = {{220.0, 0.4}, {1900.0, 0.3}, {4100.0, 0.2}};
  std::vector<Tone> withAlias = inBand;
  // Halfway between the two Nyquist frequencies: from 48000 to 11025 Hz this is 14756.25 Hz, which
  // would fold to 3731.25 Hz, right among the wanted tones. Going up in rate, the source can't
  // hold such a tone.
  if (c.from > c.to) withAlias.push_back({0.5 * (c.to / 2.0 + c.from / 2.0), 0.3});

  const SharedSignal out = resampledSignal(signalOf(tones(c.from, withAlias), c.from), c.to);

  EXPECT_EQ(out.sampleRate, c.to);
  EXPECT_NEAR(static_cast<double>(out.count), c.to, 1.0) << "one second at the new rate";
  // The extra tone is absent from the reference, so any remainder of it counts as a difference.
  EXPECT_LT(largestDifference(out.span(), tones(c.to, inBand)), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampledSignal,
                         testing::Values(Conversion{48000.0, 11025.0}, Conversion{44100.0, 11025.0},
                                         Conversion{48000.0, 22050.0}, Conversion{96000.0, 22050.0},
                                         Conversion{16000.0, 11025.0},
                                         Conversion{11025.0, 22050.0}));

TEST(ResampledSignal, AnEmptySignalStaysEmptyAtTheNewRate) {
  // There is no block at all here, so the count must be looked at before the pointer; the second
  // case has a block of zero bytes.
  const SharedSignal out = resampledSignal(SharedSignal{nullptr, 0, 48000.0}, 11025.0);
  EXPECT_TRUE(out.span().empty());
  EXPECT_EQ(out.sampleRate, 11025.0);
  const SharedSignal none = resampledSignal(signalOf({}, 48000.0), 11025.0);
  EXPECT_TRUE(none.span().empty());
}

TEST(ResampledSignal, RefusesAFactorLibsamplerateCannotConvertAndSaysWhatToDo) {
  const std::vector<float> x = tones(44100.0, {{440.0, 0.5}});
  struct Refused {
    double from;
    std::string reason;
  };
  // The limits are a factor of 256 either way: 11025 x 256 = 2822400 and 11025 / 256 is about 43.
  // A rate of 0 gives no usable factor.
  for (const Refused& r : {
           Refused{4000000.0, "A recording at 4000000 Hz cannot be converted to 11025 Hz for its "
                              "analysis: convert it to a rate from 43 Hz to 2822400 Hz first."},
           Refused{0.0, "A recording at 0 Hz cannot be converted to 11025 Hz"},
       }) {
    try {
      resampledSignal(signalOf(x, r.from), 11025.0);
      // Reached only when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << r.from << " Hz was converted";
    } catch (const VeltranoError& e) {
      EXPECT_EQ(e.name, "Analysis Error");
      // rfind from position 0 tests for a prefix, so the second case can give just the start of
      // its message.
      EXPECT_EQ(e.reason.rfind(r.reason, 0), 0u) << e.reason;
    }
  }
}

} // namespace
