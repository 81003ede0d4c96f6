/*
 * Checks PortAudioOutput over a fake device that takes a single sample rate. playThrough sends a
 * signal through an AudioPlayer and the output into that device, then returns the device's log
 * with the number of source samples played. When the device accepts the signal's rate, the samples
 * must arrive unchanged; when it refuses, the output must run at the device's rate and resample,
 * keeping duration and pitch.
 */
#include "PlayerTestSupport.h"
#include "audio/AudioPlayer.h"
#include "audio/CaptureAudioOutput.h"
#include "audio/PortAudioOutput.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// A device that plays only at its own rate, capturing what it is given.
class FixedRateDevice : public OutputDevice {
public:
  FixedRateDevice(double rate, CaptureSettings settings)
      : m_rate(rate), m_capture(std::move(settings)) {}

  // Exact comparison works because the tests pass the same literal values through without
  // arithmetic.
  bool acceptsRate(double sampleRate) override { return sampleRate == m_rate; }
  double defaultRate() override { return m_rate; }
  bool start(double sampleRate, Render render, Finished finished) override {
    if (sampleRate != m_rate) return false;
    return m_capture.start(sampleRate, std::move(render), std::move(finished));
  }
  void stop() override { m_capture.stop(); }
  bool active() const override { return m_capture.active(); }
  std::string lastError() const override { return m_capture.lastError(); }

  const std::shared_ptr<CaptureLog>& log() const { return m_capture.log(); }

private:
  double m_rate;
  CaptureAudioOutput m_capture;
};

std::vector<float> sine(double frequency, double rate, std::size_t count) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = float(0.5 * std::sin(2.0 * std::numbers::pi * frequency * double(i) / rate));
  return samples;
}

// Counts steps from below zero to zero or above, so a sample that is exactly zero is not counted
// twice. A sine's start at zero has no negative sample before it and does not count: one second of
// 1000 Hz gives 999.
std::size_t upwardZeroCrossings(const std::vector<float>& samples) {
  std::size_t crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
  return crossings;
}

struct Played {
  std::shared_ptr<CaptureLog> log;
  // Counted at the signal's rate, not the device's; the expected length and period count are
  // derived from it.
  std::size_t sourceSamples;
};

// Plays `signal` at `rate` through the application's output over a fixed-rate device.
Played playThrough(double deviceRate, CaptureSettings settings, const std::vector<float>& signal,
                   double rate) {
  EndOfDataQueue ends;
  auto device = std::make_unique<FixedRateDevice>(deviceRate, settings);
  // Taken now because the device is about to move into the output, and the log is still needed
  // once the player has gone.
  const auto log = device->log();
  auto output = std::make_unique<PortAudioOutput>(std::move(device));
  // Works for one call only: the prepared output is moved out, and a second call would return
  // null.
  AudioPlayer player([&output] { return std::move(output); });
  player.setDelegate(ends.delegate());
  player.setData(makeBlock(signal), double(signal.size()), 0);
  player.setSampleRate(rate);
  EXPECT_TRUE(player.startPlay()) << player.lastError();
  const auto end = ends.wait();
  EXPECT_TRUE(end);
  // On a timeout there is no generation to hand back; the failed expectation above has recorded
  // it, and the player's destructor does the cleanup.
  if (end) player.stopClean(*end);
  return {log, player.playedSamples()};
}

TEST(PortAudioOutput, AcceptedRatePlaysTheSamplesUnchanged) {
  // 4096 is eight buffers of 512, so no partial buffer is dropped and the log can equal the whole
  // signal.
  const auto signal = countingSamples(4096);
  const auto played = playThrough(11025.0, captureOf(512), signal, 11025.0);
  EXPECT_EQ(played.log->sampleRate(), 11025.0);
  EXPECT_EQ(played.log->samples(), signal);
}

struct RefusedRateCase {
  double signalRate;
  double deviceRate;
  std::size_t channels;
};

void PrintTo(const RefusedRateCase& c, std::ostream* os) {
  *os << c.signalRate << " Hz on a " << c.deviceRate << " Hz device";
}

class RefusedRate : public testing::TestWithParam<RefusedRateCase> {};

TEST_P(RefusedRate, PlaysAtTheDeviceRateResampledToTheRightLengthAndPitch) {
  const auto& c = GetParam();
  constexpr std::size_t kDeviceBuffer = 480;
  const double tone = 1000.0;
  const auto signal = sine(tone, c.signalRate, std::size_t(c.signalRate)); // one second
  const auto played =
      playThrough(c.deviceRate, captureOf(kDeviceBuffer, c.channels), signal, c.signalRate);

  EXPECT_EQ(played.log->sampleRate(), c.deviceRate);
  const auto got = played.log->samples();
  // Duration is kept, so the length scales with the ratio of rates: from 22050 to 44100 Hz each
  // source sample yields two. The device takes whole buffers, hence the tolerance of one buffer
  // below.
  const double expectedLength = double(played.sourceSamples) * c.deviceRate / c.signalRate;
  // Guards the checks that scale with sourceSamples, which would also hold for a play that ended
  // early. At 11025 Hz more than 9922 samples must have been played.
  EXPECT_GT(played.sourceSamples, signal.size() * 9 / 10);
  EXPECT_NEAR(double(got.size()), expectedLength, double(kDeviceBuffer));
  // The tone keeps its pitch: as many periods per second of the played source.
  const double periods = tone * double(played.sourceSamples) / c.signalRate;
  // A resampler that only relabelled the rate would miss this by far; the margin of three covers
  // the ends of the signal.
  EXPECT_NEAR(double(upwardZeroCrossings(got)), periods, 3.0);
  for (std::size_t channel = 1; channel < c.channels; ++channel)
    EXPECT_EQ(played.log->samples(channel), got);
}

INSTANTIATE_TEST_SUITE_P(Devices, RefusedRate,
                         testing::Values(RefusedRateCase{11025.0, 48000.0, 1},
                                         RefusedRateCase{22050.0, 44100.0, 2},
                                         RefusedRateCase{44100.0, 16000.0, 1}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return std::to_string(int(c.signalRate)) + "To" +
                                  std::to_string(int(c.deviceRate)) + "x" +
                                  std::to_string(c.channels);
                         });

} // namespace
