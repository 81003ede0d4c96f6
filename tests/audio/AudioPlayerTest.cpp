/*
 * Drives AudioPlayer with capture outputs, which log the samples and rate they are given, and
 * checks what was played and which ends were reported. A typical test sets a delegate and data,
 * starts, waits on the queue for the end, then passes that end's generation to stopClean as the
 * owner's thread would. Ends arrive on the output's thread, so the queue is what carries them to
 * the test thread. The queue and the outputs are declared before the player in each test, because
 * the player's callbacks point into them and locals are destroyed in reverse order.
 */
#include "audio/AudioPlayer.h"

#include "PlayerTestSupport.h"
#include "audio/CaptureAudioOutput.h"

#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Makes capture outputs for a player and keeps the log of each, oldest first.
class CaptureOutputs {
public:
  explicit CaptureOutputs(CaptureSettings settings = {}) : m_settings(std::move(settings)) {}

  // The callable captures this object, so it must not outlive it. The log is shared out before the
  // output is handed over, which keeps it readable after the player has released the output.
  AudioPlayer::OutputFactory factory() {
    return [this] {
      auto output = std::make_unique<CaptureAudioOutput>(m_settings);
      std::lock_guard lock(m_mutex);
      m_logs.push_back(output->log());
      return output;
    };
  }

  // Null when fewer than n + 1 outputs were made, which is how a test can tell that none was
  // opened.
  std::shared_ptr<CaptureLog> log(std::size_t n) {
    std::lock_guard lock(m_mutex);
    return n < m_logs.size() ? m_logs[n] : nullptr;
  }

private:
  CaptureSettings m_settings;
  std::mutex m_mutex;
  std::vector<std::shared_ptr<CaptureLog>> m_logs;
};

std::vector<float> prefix(const std::vector<float>& samples, std::size_t count) {
  return {samples.begin(), samples.begin() + std::ptrdiff_t(count)};
}

// Polls up to 5000 times with a 1 ms sleep, so it gives up after roughly five seconds or more. The
// condition is evaluated once more at the end, and that result is returned.
bool waitUntil(const std::function<bool()>& condition) {
  for (int i = 0; i < 5000 && !condition(); ++i)
    std::this_thread::sleep_for(1ms);
  return condition();
}

struct WholeBufferCase {
  std::size_t samples;
  std::size_t framesPerBuffer;
  std::size_t channels;
  // samples rounded down to a multiple of framesPerBuffer: 1000 in buffers of 256 gives 3 * 256 =
  // 768, and the last 232 are not played. With 100 samples no buffer fills, so nothing is played,
  // yet the end must still be reported.
  std::size_t played; // whole buffers only
};

void PrintTo(const WholeBufferCase& c, std::ostream* os) {
  *os << c.samples << " samples in buffers of " << c.framesPerBuffer;
}

class PlaysWholeBuffers : public testing::TestWithParam<WholeBufferCase> {};

TEST_P(PlaysWholeBuffers, InOrderInEveryBufferThenReportsTheEndOnce) {
  const auto& c = GetParam();
  EndOfDataQueue ends;
  CaptureOutputs outputs(captureOf(c.framesPerBuffer, c.channels));
  AudioPlayer player(outputs.factory());
  const auto signal = countingSamples(c.samples);

  // The later tests start a first play without this call, and an output is made for them too.
  player.CreateDefaultAU();
  player.setDelegate(ends.delegate());
  player.setData(makeBlock(signal), double(signal.size()), 0);
  player.setSampleRate(11025.0);
  ASSERT_TRUE(player.startPlay());
  EXPECT_TRUE(player.isPlaying());

  const auto end = ends.wait();
  ASSERT_TRUE(end);
  EXPECT_TRUE(player.isPlaying()) << "playing until the owner's thread handles the end";
  // The end alone does not stop the player; handing its generation back does.
  player.stopClean(*end);
  EXPECT_FALSE(player.isPlaying());

  const auto log = outputs.log(0);
  EXPECT_EQ(log->sampleRate(), 11025.0);
  for (std::size_t channel = 0; channel < c.channels; ++channel)
    EXPECT_EQ(log->samples(channel), prefix(signal, c.played)) << "buffer " << channel;
  EXPECT_EQ(player.playedSamples(), c.played);
  // stopClean released the output and joined its thread: every end it reported is in.
  EXPECT_EQ(ends.received().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Signals, PlaysWholeBuffers,
                         testing::Values(WholeBufferCase{1000, 256, 1, 768},
                                         WholeBufferCase{1024, 256, 2, 1024},
                                         WholeBufferCase{2000, 512, 3, 1536},
                                         WholeBufferCase{100, 256, 1, 0},
                                         WholeBufferCase{0, 256, 1, 0}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and needs them unique, hence forms like "1000In256x1".
                           const auto& c = info.param;
                           return std::to_string(c.samples) + "In" +
                                  std::to_string(c.framesPerBuffer) + "x" +
                                  std::to_string(c.channels);
                         });

TEST(AudioPlayer, StartsAt22050HzUntilARateIsSet) {
  EndOfDataQueue ends;
  CaptureOutputs outputs;
  AudioPlayer player(outputs.factory());
  player.setDelegate(ends.delegate());
  player.setData(makeBlock(countingSamples(1024)), 1024, 0);
  ASSERT_TRUE(player.startPlay());
  ASSERT_TRUE(ends.wait());
  EXPECT_EQ(outputs.log(0)->sampleRate(), 22050.0);
}

// The claimed 5000 samples are cut to the 1000 in the block. Starting at 250 leaves 750, which is
// seven whole buffers of 100, so samples 250 to 949 are played.
TEST(AudioPlayer, KeepsSizeAndStartWithinTheBlock) {
  EndOfDataQueue ends;
  CaptureOutputs outputs(captureOf(100));
  AudioPlayer player(outputs.factory());
  player.setDelegate(ends.delegate());
  const auto signal = countingSamples(1000);
  // A channel that claims more samples than its buffer holds, read from sample 250.
  player.setData(makeBlock(signal), 5000.0, 250.0);
  ASSERT_TRUE(player.startPlay());
  ASSERT_TRUE(ends.wait());
  const std::vector<float> expected(signal.begin() + 250, signal.begin() + 950);
  EXPECT_EQ(outputs.log(0)->samples(), expected);
}

TEST(AudioPlayer, PlayDuringPlaybackRestartsWithTheNewData) {
  EndOfDataQueue ends;
  CaptureOutputs outputs(captureOf(64, 1, 1ms));
  AudioPlayer player(outputs.factory());
  player.setDelegate(ends.delegate());
  const auto first = countingSamples(64 * 2000); // two seconds at the capture's pace
  // Runs from -1000 to -681, while the first signal is positive throughout, so a sample in the log
  // shows which play it came from.
  const auto second = countingSamples(64 * 5, -1000.0f);

  player.setData(makeBlock(first), double(first.size()), 0);
  ASSERT_TRUE(player.startPlay());
  // With two buffers out, the first play is certainly under way, so the next start has something
  // to interrupt.
  ASSERT_TRUE(waitUntil([&] { return outputs.log(0)->bufferCount() >= 2; }));
  player.setData(makeBlock(second), double(second.size()), 0);
  ASSERT_TRUE(player.startPlay());

  const auto end = ends.wait();
  ASSERT_TRUE(end);
  player.stopClean(*end);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(ends.received().size(), 1u) << "the interrupted play reports no end";

  // Both plays land in the first output's log: the restart goes on with the same output. Where the
  // first was cut off depends on timing, so the boundary is found by counting the second signal's
  // length back from the end.
  const auto got = outputs.log(0)->samples();
  ASSERT_GT(got.size(), second.size());
  const std::size_t interrupted = got.size() - second.size();
  EXPECT_LT(interrupted, first.size());
  EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + std::ptrdiff_t(interrupted)),
            prefix(first, interrupted));
  EXPECT_EQ(std::vector<float>(got.begin() + std::ptrdiff_t(interrupted), got.end()), second);
}

TEST(AudioPlayer, LateEndOfAnEarlierPlayDoesNotStopALaterOne) {
  EndOfDataQueue ends;
  CaptureOutputs outputs(captureOf(64, 1, 1ms));
  AudioPlayer player(outputs.factory());
  player.setDelegate(ends.delegate());

  player.setData(makeBlock(countingSamples(64)), 64, 0);
  ASSERT_TRUE(player.startPlay());
  // The end is held back here instead of going to stopClean, as if it were still queued for the
  // owner's thread.
  const auto early = ends.wait(0);
  ASSERT_TRUE(early);

  // A new play command arrives before the first end reached the owner's thread.
  const auto second = countingSamples(64 * 50, 5000.0f);
  player.stopPlay();
  player.CreateDefaultAU();
  player.setData(makeBlock(second), double(second.size()), 0);
  ASSERT_TRUE(player.startPlay());
  // The player compares generations: this one belongs to the first play, so the second must carry
  // on.
  player.stopClean(*early);
  EXPECT_TRUE(player.isPlaying());

  const auto late = ends.wait(1);
  ASSERT_TRUE(late);
  EXPECT_NE(*late, *early);
  // Index 1, because CreateDefaultAU after stopPlay made a second output for this play.
  EXPECT_EQ(outputs.log(1)->samples(), second) << "the later play ran to its end";
  player.stopClean(*late);
  EXPECT_FALSE(player.isPlaying());
}

TEST(AudioPlayer, PlaysItsOwnReferenceAfterTheCallerDroppedAndReplacedTheBuffer) {
  EndOfDataQueue ends;
  CaptureOutputs outputs(captureOf(64, 1, 1ms));
  AudioPlayer player(outputs.factory());
  player.setDelegate(ends.delegate());
  const auto signal = countingSamples(64 * 20);

  SharedBlock channel = makeBlock(signal);
  // Watches the block without keeping it alive: once the test drops its own reference, only the
  // player can prevent it from expiring.
  std::weak_ptr<const MemoryBlock> watched = channel;
  player.setData(channel, double(signal.size()), 0);
  ASSERT_TRUE(player.startPlay());
  // A re-synthesis replaces the channel's buffer, and another document hands its channel to
  // the player for the next play; the freed memory may be reused at once by the allocator.
  channel = makeBlock(std::vector<float>(signal.size(), -7.0f));
  // Data set during playback is for the next start. The fill values -7 and -8 do not occur in the
  // signal, so reading either replacement block would show in the log.
  player.setData(makeBlock(std::vector<float>(signal.size(), -8.0f)), double(signal.size()), 0);
  EXPECT_FALSE(watched.expired());

  const auto end = ends.wait();
  ASSERT_TRUE(end);
  player.stopClean(*end);
  EXPECT_EQ(outputs.log(0)->samples(), signal);
}

TEST(AudioPlayer, APlayCommandPlaysUnlessALaterOneStoppedThePlayerSinceItsTicket) {
  EndOfDataQueue ends;
  CaptureOutputs outputs(captureOf(64));
  AudioPlayer player(outputs.factory());
  player.setDelegate(ends.delegate());
  const auto first = countingSamples(640);
  const auto second = countingSamples(320, -500.0f);

  // stopPlay returns the generation that serves as a play command's ticket. The second call moves
  // the generation on, which makes the first ticket stale.
  const AudioPlayer::Generation early = player.stopPlay();
  const AudioPlayer::Generation late = player.stopPlay(); // a second press before the first played
  // True although nothing plays: being superseded is not a failure, so callers must ask isPlaying
  // to learn whether sound started.
  EXPECT_TRUE(player.play(early, makeBlock(first), double(first.size()), 11025.0));
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(outputs.log(0), nullptr) << "a superseded play opens no output";

  ASSERT_TRUE(player.play(late, makeBlock(second), double(second.size()), 22050.0));
  const auto end = ends.wait();
  ASSERT_TRUE(end);
  player.stopClean(*end);
  EXPECT_EQ(outputs.log(0)->samples(), second);
  EXPECT_EQ(outputs.log(0)->sampleRate(), 22050.0);
}

TEST(AudioPlayer, RefusedStartReportsTheOutputsErrorAndStaysIdle) {
  EndOfDataQueue ends;
  CaptureSettings refusing;
  refusing.refuseWith = "Device unavailable";
  CaptureOutputs outputs(refusing);
  AudioPlayer player(outputs.factory());
  player.setDelegate(ends.delegate());
  player.setData(makeBlock(countingSamples(1024)), 1024, 0);

  EXPECT_FALSE(player.startPlay());
  EXPECT_EQ(player.lastError(), "Device unavailable");
  EXPECT_FALSE(player.isPlaying());
  // A start that fails reports no end, so its result is the owner's only signal.
  EXPECT_TRUE(ends.received().empty());
}

} // namespace
