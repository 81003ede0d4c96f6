// Opening the spectrogram-and-pitch window on a 60-second recording (the spoken test phrase
// repeated), on the offscreen platform: how long until the window shows its pitch strip, how
// long until the spectrogram follows, and the longest time the GUI thread was kept from its
// events meanwhile. Also the rendering of one run's picture on its own.
#include "analysis/AnalysisSignal.h"
#include "document/DocumentOpen.h"
#include "document/MyDocument.h"
#include "document/WaveFile.h"
#include "ui/analysis/SpectrogramPicture.h"
#include "ui/analysis/SpectrogramPitchController.h"
#include "ui/analysis/pitchView.h"
#include "ui/analysis/spectrogramView.h"
#include "ui/document/DocumentSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kSeconds = 60.0;

// A document whose model is the test recording repeated to 60 seconds.
std::shared_ptr<DocumentSession> sessionOf60sRecording() {
  const std::filesystem::path phrase =
      std::filesystem::path(VELTRANO_TEST_DATA_DIR) / "front-center-11025.wav";
  const std::unique_ptr<MyDocument> source = openDocumentFile(phrase, {});
  const SharedSignal signal = analysisSignal(*source, kModelChannel);
  const std::span<const float> once = signal.span();
  std::vector<float> samples(static_cast<std::size_t>(kSeconds * signal.sampleRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = once[i % once.size()];
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "veltrano-bench-60s.wav";
  const std::vector<std::byte> bytes =
      waveFileBytes(samples, static_cast<std::uint32_t>(signal.sampleRate));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  auto session = std::make_shared<DocumentSession>(openDocumentFile(path, {}), "bench");
  std::filesystem::remove(path);
  return session;
}

DocumentSession& session() {
  static const std::shared_ptr<DocumentSession> opened = sessionOf60sRecording();
  return *opened;
}

void runEventsUntil(const std::function<bool()>& done) {
  while (!done())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void closeNow(SpectrogramPitchController* window) {
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The longest gap between the ticks of a 1-ms timer: how long the GUI thread was busy.
class StallWatch {
public:
  StallWatch() {
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout,
                     [this] { m_longest = std::max(m_longest, m_sinceTick.restart()); });
    m_sinceTick.start();
    m_timer.start();
  }
  double longestMS() const { return static_cast<double>(m_longest); }

private:
  QTimer m_timer;
  QElapsedTimer m_sinceTick;
  qint64 m_longest = 0;
};

void OpenUntilPitchStrip60s(benchmark::State& state) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    SpectrogramPitchController* window = SpectrogramPitchController::open(session(), kModelChannel);
    runEventsUntil([&] { return window->pitch().track() != nullptr; });
    window->pitch().repaint();
    state.SetIterationTime(clock.nsecsElapsed() * 1e-9);
    closeNow(window);
  }
}

void OpenUntilSpectrogram60s(benchmark::State& state) {
  double longestStall = 0.0;
  double openCall = 0.0;
  for (auto _ : state) {
    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    SpectrogramPitchController* window = SpectrogramPitchController::open(session(), kModelChannel);
    openCall = std::max(openCall, clock.nsecsElapsed() * 1e-6);
    runEventsUntil([&] {
      return window->pitch().track() && window->spectrogram().picture().hasImage() &&
             !window->spectrogram().isComputing();
    });
    window->repaint();
    state.SetIterationTime(clock.nsecsElapsed() * 1e-9);
    longestStall = std::max(longestStall, watch.longestMS());
    closeNow(window);
  }
  state.counters["open_call_ms"] = openCall;
  state.counters["longest_gui_stall_ms"] = longestStall;
}

// The run's rendering of a 790 x 280 spectrogram into its grey picture, as the worker does it.
void RenderPicture790x280(benchmark::State& state) {
  const SharedSignal signal = analysisSignal(session().document(), kModelChannel);
  const AnalysisSettings settings = session().document().m_analysis;
  const Spectrogram spectrogram =
      computeSpectrogram(signal.span(), signal.sampleRate, settings, {790, 280});
  for (auto _ : state) {
    SpectrogramPicture picture = pictureOf(spectrogram, settings);
    benchmark::DoNotOptimize(picture.m_bmpImage.constBits());
  }
}

// One redraw of the open window: the picture composited, the dots and grids drawn over it.
void RedrawWindow60s(benchmark::State& state) {
  SpectrogramPitchController* window = SpectrogramPitchController::open(session(), kModelChannel);
  runEventsUntil([&] {
    return window->pitch().track() && window->spectrogram().picture().hasImage() &&
           !window->spectrogram().isComputing();
  });
  for (auto _ : state)
    window->repaint();
  closeNow(window);
}

BENCHMARK(OpenUntilPitchStrip60s)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenUntilSpectrogram60s)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawWindow60s)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderPicture790x280)->Unit(benchmark::kMillisecond);

} // namespace
