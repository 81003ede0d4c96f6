#include "PlayerTestSupport.h"
#include "audio/AudioPlayer.h"
#include "audio/PortAudioDevice.h"
#include "audio/PortAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>

// These run as their own CTest tests with a private HOME whose .asoundrc chooses the default
// ALSA device: a file capture, or a device that does not exist.

namespace {

std::vector<float> readFloats(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// A tone that swells, so that no stretch of it repeats.
std::vector<float> swellingTone(std::size_t count, double rate) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) / double(count);
    samples[i] =
        float((0.1 + 0.8 * t) * std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / rate));
  }
  return samples;
}

TEST(PortAudio, PlaysIntoAlsaFileCapture) {
  const char* capture = std::getenv("VELTRANO_ALSA_CAPTURE");
  if (!capture) GTEST_SKIP() << "runs through CTest, which points ALSA at a capture file";
  std::filesystem::remove(capture);
  if (PortAudioDevice().defaultRate() <= 0.0) GTEST_SKIP() << "PortAudio found no output device";

  EndOfDataQueue ends;
  AudioPlayer player(makePortAudioOutput);
  player.setDelegate(ends.delegate());
  const auto signal = swellingTone(11025, 11025.0);
  player.setData(makeBlock(signal), double(signal.size()), 0);
  player.setSampleRate(11025.0);
  ASSERT_TRUE(player.startPlay()) << player.lastError();
  const auto end = ends.wait();
  ASSERT_TRUE(end);
  player.stopClean(*end); // closes the stream, which flushes the file

  const std::size_t played = player.playedSamples();
  EXPECT_GT(played, signal.size() / 2);
  // The device is primed with silence and padded at the end: look for the signal in it.
  const auto got = readFloats(capture);
  const auto at =
      std::search(got.begin(), got.end(), signal.begin(), signal.begin() + std::ptrdiff_t(played));
  EXPECT_NE(at, got.end()) << got.size() << " samples captured, " << played << " played";
}

TEST(PortAudio, MissingDeviceIsReportedNotFatal) {
  if (PortAudioDevice().defaultRate() > 0.0) GTEST_SKIP() << "an output device is present";
  AudioPlayer player(makePortAudioOutput);
  player.setData(makeBlock(swellingTone(1024, 11025.0)), 1024, 0);
  player.setSampleRate(11025.0);
  EXPECT_FALSE(player.startPlay());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FALSE(player.lastError().empty());
}

} // namespace
