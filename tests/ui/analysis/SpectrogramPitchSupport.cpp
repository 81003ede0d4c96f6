/*
 * Gives the window tests their recordings, document sessions and opened windows. A test gets a
 * session from a file, opens a window on one of its channels and waits until the results are in,
 * then closes everything before the session goes away.
 */
#include "SpectrogramPitchSupport.h"

#include "document/DocumentOpen.h"
#include "document/WaveFile.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/analysis/pitchView.h"
#include "ui/analysis/spectrogramView.h"
#include "ui/document/DocumentSession.h"

#include <QApplication>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Long enough for a run under the sanitizers on a busy machine.
constexpr int kResultWaitMS = 30000;

} // namespace

std::filesystem::path recordedVoice() {
  return std::filesystem::path(VELTRANO_TEST_DATA_DIR) / "front-center-11025.wav";
}

void writeRecording(const std::filesystem::path& path, const std::vector<float>& samples,
                    int sampleRate) {
  const std::vector<std::byte> bytes = waveFileBytes(samples, sampleRate);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a caller opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::shared_ptr<DocumentSession> sessionOpening(const std::filesystem::path& path) {
  return std::make_shared<DocumentSession>(openDocumentFile(path, DocumentConfiguration{}),
                                           QStringLiteral("Untitled"));
}

// An image is required, so this stays false for a channel without samples; such a test needs its
// own wait.
bool hasAllResults(const SpectrogramPitchController& window) {
  return window.pitch().track() && !window.pitch().isComputing() &&
         !window.spectrogram().isComputing() && window.spectrogram().picture().hasImage();
}

SpectrogramPitchController* openWindowAndWait(DocumentSession& session, int channel) {
  SpectrogramPitchController* window = SpectrogramPitchController::open(session, channel);
  EXPECT_NE(window, nullptr);
  if (!window) return nullptr;
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  // Waiting runs the event loop, which lets the results be delivered while the test stands still.
  const bool arrived = QTest::qWaitFor([&] { return hasAllResults(*window); }, kResultWaitMS);
  EXPECT_TRUE(arrived) << "the window's computations did not deliver";
  return arrived ? window : nullptr;
}

void closeAllWindowsNow() {
  QApplication::closeAllWindows();
  // Closing only schedules the deletion, so the posted deletions are carried out here, before the
  // caller goes on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
