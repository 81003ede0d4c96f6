#pragma once

#include "CMathFunc.h"
#include "document/AnalysisSettings.h"
#include "document/Colors.h"

#include <array>
#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

// The formant frequencies of one spectrogram column in Hz, rising and packed from entry 0;
// empty entries are -1, entry 5 is always 0.
using FormantFrame = std::array<std::int16_t, 6>;

// The size of a spectrogram: one analysis frame per pixel column, one level per pixel row.
struct SpectrogramSize {
  int columns = 695; // W
  int rows = 187;    // H
};

// The spectrogram of a signal and its formant tracks.
struct Spectrogram {
  std::int32_t m_nDisplayRange = 0;         // W
  std::int32_t m_nDisplayVerticalRange = 0; // H
  std::int32_t m_nDataStorageLength = 0;    // doubles a column's frame or levels may need
  std::int32_t m_nFormantsFrames = 0;       // W
  Rect m_rSpectrogram{};                    // {0, 0, H, W}
  // Column c's H levels at c * H ... c * H + H - 1; level i, from 0 to the dynamic range, lies
  // at i * m_nSpecfrequencyRange / H Hz of the frame that starts at sample c * (L / W).
  std::vector<double> m_phdDataFile;
  std::vector<FormantFrame> m_phsnFormants; // W frames with tracking on, none with it off
  double m_dMaximum = -1e7;                 // the level that became the dynamic range
  bool m_bHaveFormants = false;             // at least one formant was stored
  bool m_bHaveSpectrogram = false;          // levels complete and normalised

  std::span<const double> column(int c) const {
    return {m_phdDataFile.data() + static_cast<std::size_t>(c) * m_nDisplayVerticalRange,
            static_cast<std::size_t>(m_nDisplayVerticalRange)};
  }
};

// The formant frame of one column from its root search (nullptr when it failed): of the first
// five formants, those whose frequency + 0.5 is at least twice their bandwidth + 0.5.
FormantFrame acceptedFormants(const RootRecord* roots);

// The buffers of a spectrogram run, one set per worker thread, kept between runs.
struct SpectrogramWorkspace {
  struct Worker {
    CMathFunc math;
    std::vector<double> fftFrame;
    std::vector<double> lpcFrame;
  };
  std::vector<Worker> workers;
};

// The spectrogram run (SetupDisplay sizing, GetStorage, DoSpectrogram) over the samples at
// sampleRate with the spectrogram settings: a Hamming-windowed FFT per column splined onto the
// rows, normalised so that the loudest level outside the ten edge columns on each side becomes
// the dynamic range; with formant tracking, up to five LPC formants per column that pass the
// bandwidth and loudness rules. A window length outside 32 ... 8192 is taken at the nearest of
// them, an LPC order above 400 as 400; an order below 2 (or a frame too long to analyse) tracks
// no formants, leaving every formant frame empty. Columns run on up to `threads` workers (0 = the
// machine's cores); the result does not depend on their number. A stop requested through `stop`
// ends the run after the columns under way, with m_bHaveSpectrogram and m_bHaveFormants false.
// An estimate of the work of computeSpectrogram with these settings and size, in multiply-adds,
// from them alone so that it is known before the run starts: per column the FFT of the window
// and, with formant tracking, the LPC of its frame and the root search of its polynomial, which
// grows as the square of the order.
double spectrogramWork(double sampleRate, const AnalysisSettings& settings, SpectrogramSize size);

Spectrogram computeSpectrogram(std::span<const float> samples, double sampleRate,
                               AnalysisSettings settings, SpectrogramSize size, int threads = 0,
                               std::stop_token stop = {});
void computeSpectrogramInto(std::span<const float> samples, double sampleRate,
                            AnalysisSettings settings, SpectrogramSize size,
                            SpectrogramWorkspace& workspace, Spectrogram& result, int threads = 0,
                            std::stop_token stop = {});
