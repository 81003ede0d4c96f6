/*
 * Checks the rate conversion of resampledSignal from three sides. Sums of sines, converted to a
 * new rate, are compared with the same sines computed directly at that rate, so the expected
 * values need no second resampler. Empty signals and rates that cannot be converted cover the
 * limits. Finally a signal of 13.3 seconds is held against a single src_simple call over all its
 * samples.
 */
#include "dsp/Resampling.h"

#include "document/VeltranoError.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <samplerate.h>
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

// The block is sized in bytes, the count in samples. An empty vector gives a block of no bytes
// with count 0.
SharedSignal signalOf(const std::vector<float>& samples, double rate) {
  auto block = std::make_shared<MemoryBlock>(samples.size() * sizeof(float));
  std::copy(samples.begin(), samples.end(), block->as<float>().begin());
  return {std::move(block), samples.size(), rate};
}

// The filter's ends see the signal start and stop: compare inside them.
constexpr std::size_t kEdge = 200;

// Compares only where both signals have samples and skips kEdge of them at either end. With 400
// samples or fewer in the shorter one nothing is compared and the result is 0, so callers must
// check the length themselves.
double largestDifference(std::span<const float> a, const std::vector<float>& b) {
  double d = 0.0;
  for (std::size_t i = kEdge; i + kEdge < std::min(a.size(), b.size()); ++i)
    d = std::max(d, std::fabs(static_cast<double>(a[i]) - b[i]));
  return d;
}

struct Conversion {
  double from;
  double to;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case; it has to stay in the namespace of Conversion.
void PrintTo(const Conversion& c, std::ostream* os) {
  *os << c.from << " Hz to " << c.to << " Hz";
}

class ResampledSignal : public testing::TestWithParam<Conversion> {};

// Tones below both Nyquist frequencies come through as they are, sample for sample at the new
// rate; a tone between the two is taken out instead of folding down into the band.
TEST_P(ResampledSignal, KeepsTheBandBothRatesShareAndNothingAboveIt) {
  const Conversion c = GetParam();
  const std::vector<Tone> inBand = {{220.0, 0.4}, {1900.0, 0.3}, {4100.0, 0.2}};
  std::vector<Tone> withAlias = inBand;
  // Only a lower target rate loses a band. From 48000 to 11025 Hz the tone lies at 0.5 * (5512.5 +
  // 24000) = 14756.25 Hz; unfiltered, it would fold to 14756.25 - 11025 = 3731.25 Hz.
  if (c.from > c.to) withAlias.push_back({0.5 * (c.to / 2.0 + c.from / 2.0), 0.3});

  const SharedSignal out = resampledSignal(signalOf(tones(c.from, withAlias), c.from), c.to);

  EXPECT_EQ(out.sampleRate, c.to);
  EXPECT_NEAR(static_cast<double>(out.count), c.to, 1.0) << "one second at the new rate";
  // The reference leaves out the added tone, so any remainder of it counts as a difference.
  EXPECT_LT(largestDifference(out.span(), tones(c.to, inBand)), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampledSignal,
                         testing::Values(Conversion{48000.0, 11025.0}, Conversion{44100.0, 11025.0},
                                         Conversion{48000.0, 22050.0}, Conversion{96000.0, 22050.0},
                                         Conversion{16000.0, 11025.0},
                                         Conversion{11025.0, 22050.0}));

TEST(ResampledSignal, AnEmptySignalStaysEmptyAtTheNewRate) {
  const SharedSignal out = resampledSignal(SharedSignal{nullptr, 0, 48000.0}, 11025.0);
  EXPECT_TRUE(out.span().empty());
  EXPECT_EQ(out.sampleRate, 11025.0);
  // Here the signal has a block, but one without samples; above it has no block at all.
  const SharedSignal none = resampledSignal(signalOf({}, 48000.0), 11025.0);
  EXPECT_TRUE(none.span().empty());
}

TEST(ResampledSignal, RefusesAFactorLibsamplerateCannotConvertAndSaysWhatToDo) {
  const std::vector<float> x = tones(44100.0, {{440.0, 0.5}});
  struct Refused {
    double from;
    std::string reason;
  };
  // The samples stay the same and only the stated rate changes. libsamplerate converts by factors
  // up to 256 either way: 256 * 11025 = 2822400 Hz is the highest source rate, and 4000000 Hz lies
  // above it.
  for (const Refused& r : {
           Refused{4000000.0, "A recording at 4000000 Hz cannot be converted to 11025 Hz for its "
                              "analysis: convert it to a rate from 43 Hz to 2822400 Hz first."},
           Refused{0.0, "A recording at 0 Hz cannot be converted to 11025 Hz"},
       }) {
    try {
      resampledSignal(signalOf(x, r.from), 11025.0);
      ADD_FAILURE() << r.from << " Hz was converted";
    } catch (const VeltranoError& e) {
      EXPECT_EQ(e.name, "Analysis Error");
      // Searching backwards from position 0 can match only at the start, so this tests a prefix;
      // the 0 Hz case gives just the beginning of its message.
      EXPECT_EQ(e.reason.rfind(r.reason, 0), 0u) << e.reason;
    }
  }
}

} // namespace

// A long recording is converted in pieces; the result is the one conversion of the whole
// signal's to well within one 16-bit step on every sample, of the same length.
TEST(ResampledSignalInPieces, IsTheWholeConversion) {
  for (const Conversion c : {Conversion{48000.0, 11025.0}, Conversion{44100.0, 22050.0}}) {
    std::vector<float> x(static_cast<std::size_t>(c.from * 13.3));
    unsigned noise = 99u;
    for (std::size_t i = 0; i < x.size(); ++i) {
      // Unsigned arithmetic wraps, which makes the sequence repeatable. The upper 24 bits divided
      // by 2^24 give 0 to just under 1, so the noise added to the sweep stays within 0.1 of zero.
      noise = noise * 1664525u + 1013904223u;
      x[i] = static_cast<float>(0.5 * std::sin(0.01 * i + 1e-7 * i * i) +
                                0.2 * (static_cast<double>(noise >> 8) / 16777216.0 - 0.5));
    }
    // Rounded up so that the last partial frame has room: 638400 * 11025 / 48000 = 146632.5 gives
    // 146633. The vector is cut to the frames really produced after the call.
    std::vector<float> whole(static_cast<std::size_t>(std::ceil(x.size() * c.to / c.from)));
    SRC_DATA data{};
    data.data_in = x.data();
    data.input_frames = static_cast<long>(x.size());
    data.data_out = whole.data();
    data.output_frames = static_cast<long>(whole.size());
    data.src_ratio = c.to / c.from;
    ASSERT_EQ(src_simple(&data, SRC_SINC_BEST_QUALITY, 1), 0);
    whole.resize(static_cast<std::size_t>(data.output_frames_gen));

    const SharedSignal pieces = resampledSignal(signalOf(x, c.from), c.to);
    ASSERT_EQ(pieces.count, whole.size()) << c.from;
    double largest = 0.0;
    for (std::size_t i = 0; i < whole.size(); ++i)
      largest = std::max(largest, std::fabs(static_cast<double>(pieces.span()[i]) - whole[i]));
    // The bound is a hundredth of a 16-bit step, about 3e-7.
    EXPECT_LT(largest, 0.01 / 32768.0) << c.from;
  }
}
