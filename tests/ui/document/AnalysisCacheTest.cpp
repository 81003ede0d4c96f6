/*
 * Checks how a session's analysis cache starts, shares, drops and reports computations, using real
 * recordings and real background runs. A request returns null while its result is still being
 * computed, so the tests ask again until an entry arrives. Pointer comparisons tell whether a
 * result was reused, and the computation counters tell how often work was really done. An entry
 * holds either a result or a failure with its reason.
 */
#include "ui/document/AnalysisCache.h"

#include "SessionChanges.h"
#include "document/MyDocument.h"
#include "ui/document/DocumentSession.h"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Long enough for a run under the sanitizers on a busy machine.
constexpr int kResultWaitMS = 30000;

std::filesystem::path recording(const char* name) {
  return std::filesystem::path(VELTRANO_TEST_DATA_DIR) / name;
}

class AnalysisCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto doc = std::make_unique<MyDocument>();
    doc->buildFrameTable();
    session = std::make_shared<DocumentSession>(std::move(doc));
    ASSERT_TRUE(session->loadModel(recording("front-center-11025.wav")));
  }

  // What the request gives once the cache has it.
  template <class Request> auto arrived(Request request) {
    // Takes the request's own pointer type. The wait runs the event loop between attempts, and a
    // timeout records a failure and returns null.
    decltype(request()) found = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (found = request()) != nullptr; }, kResultWaitMS));
    return found;
  }
  AnalysisCache& cache() { return session->analyses(); }
  const CachedAnalysis<PitchTrack>* modelPitch() { return cache().pitchTrack(kModelChannel); }

  std::shared_ptr<DocumentSession> session;
};

TEST_F(AnalysisCacheTest, EveryRequestOfOneSignalSettingsAndSizeSharesOneComputation) {
  EXPECT_EQ(modelPitch(), nullptr) << "the first request starts the computation";
  const CachedAnalysis<PitchTrack>* track = arrived([&] { return modelPitch(); });
  ASSERT_NE(track->result, nullptr);
  EXPECT_TRUE(track->result->m_bHavePitch);
  EXPECT_EQ(modelPitch()->result, track->result) << "handed out shared, not copied";
  EXPECT_EQ(cache().pitchTrackComputations(), 1);

  const auto spectrogramAt = [&](SpectrogramSize size) {
    return cache().spectrogram(kModelChannel, size);
  };
  const auto* small = arrived([&] { return spectrogramAt({200, 80}); });
  ASSERT_NE(small->result, nullptr);
  EXPECT_EQ(small->result->m_nDisplayRange, 200);
  EXPECT_EQ(spectrogramAt({200, 80})->result, small->result);
  EXPECT_EQ(cache().spectrogramComputations(), 1);
  const auto* large = arrived([&] { return spectrogramAt({300, 80}); });
  EXPECT_EQ(large->result->m_nDisplayRange, 300) << "another size is another spectrogram";
  EXPECT_EQ(cache().spectrogramComputations(), 2);
  EXPECT_EQ(cache().pitchTrackComputations(), 1);
}

TEST_F(AnalysisCacheTest, AnEntryGoesExactlyWhenItsSignalOrItsSettingsChange) {
  // Holding the shared pointer keeps the first track alive after the cache drops it, so a later
  // track cannot get the same address and the inequality below means a new computation.
  const std::shared_ptr<const PitchTrack> first = arrived([&] { return modelPitch(); })->result;

  // Announced settings that are what they were, and another channel's new signal, keep it.
  emit session->analysisSettingsChanged();
  emit session->channelChanged(kCurrentChannel);
  ASSERT_NE(modelPitch(), nullptr);
  EXPECT_EQ(modelPitch()->result, first);

  AnalysisSettings longerWindow = session->document().m_analysis;
  longerWindow.m_dPitchWindowLength = 40.0;
  session->setAnalysisSettings(longerWindow);
  // The old track must not be handed out under new settings; this request also starts the second
  // computation.
  EXPECT_EQ(modelPitch(), nullptr);
  const std::shared_ptr<const PitchTrack> newSettings =
      arrived([&] { return modelPitch(); })->result;
  EXPECT_NE(newSettings, first);
  EXPECT_EQ(cache().pitchTrackComputations(), 2);

  ASSERT_TRUE(session->loadModel(recording("vowel-a-11025.wav")));
  EXPECT_EQ(modelPitch(), nullptr) << "a new model is analysed anew";
  arrived([&] { return modelPitch(); });
  EXPECT_EQ(cache().pitchTrackComputations(), 3);
}

TEST_F(AnalysisCacheTest, AFailedAnalysisIsHandedOutWithItsReason) {
  // libsamplerate converts by a factor of at most 256: 3 MHz cannot be brought to 11025 Hz.
  changeDocument(*session, [](MyDocument& document) {
    // 3000000 / 11025 is about 272, above the limit of 256.
    document.getChannel(kModelChannel).m_dSampleRate = 3000000.0;
  });
  // A failure also ends the wait: the entry itself is not null, only its result is.
  const CachedAnalysis<PitchTrack>* failed = arrived([&] { return modelPitch(); });
  EXPECT_EQ(failed->result, nullptr);
  ASSERT_TRUE(failed->failure);
  EXPECT_EQ(failed->failure->name, "Analysis Error");
}

} // namespace
