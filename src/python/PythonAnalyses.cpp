/*
 * Runs the command line's analyses on NumPy samples or on a table and returns the numbers as
 * arrays, tuples and dicts. The analyses that take samples put them into a new document with
 * modelDocument, take its model at the synthesis rate with analysedModel, compute, and copy the
 * result out; spectrum starts from a copy of a table's document and synthesizes it first. Order
 * matters around the GIL: Python arguments are read while it is held, the code inside a
 * gil_scoped_release scope works on C++ data only, and Python objects are made after that scope
 * has ended.
 */
#include "PythonAnalyses.h"

#include "analysis/AnalysisSignal.h"
#include "analysis/FFTLPCRequest.h"
#include "cli/AnalysedSignal.h"
#include "cli/CopyRun.h"
#include "copysynthesis/CopyComparison.h"
#include "document/AtomicFile.h"
#include "document/DocumentOpen.h"
#include "document/VeltranoError.h"
#include "document/WaveFile.h"
#include "dsp/PitchTrack.h"
#include "dsp/SpectrumAnalysis.h"
#include "plot/FFTLPCGraph.h"
#include "synthesis/SynthesisRun.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
#include <sstream>

namespace {

// A new document with the built-in settings whose model is `samples`, `settings` applied: what
// the command line makes of a WAV file holding the samples. A file setting lays the table out
// anew, so the document needs its table then, as the command line's does.
std::unique_ptr<MyDocument> modelDocument(const py::array_t<float, py::array::forcecast>& samples,
                                          double rate, const py::kwargs& settings,
                                          TableUse use = TableUse::ModelOnly) {
  // The settings are resolved before the document exists, because they decide how it is to be
  // built.
  const std::vector<SettingChange> changes = settingChangesOf(settings);
  // The test looks at the resolved setting's own name, so it doesn't depend on how the caller
  // spelled the keyword. One file setting among several is enough to ask for the table.
  if (std::ranges::any_of(changes, [](const SettingChange& change) {
        return change.setting->name.starts_with("file.");
      }))
    use = TableUse::Needed;
  std::unique_ptr<MyDocument> document = documentForRecording(samplesOf(samples), rate, {}, use);
  // Applied last, so that a file setting finds the recording and its table already in place.
  applyNamedSettings(*document, changes);
  return document;
}

// The model as the analyses take it (at the synthesis rate), converted without the GIL.
SharedSignal analysedModel(const MyDocument& document) {
  // The source is taken from the document while the GIL is still held; only the conversion in
  // signal() runs without it. The GIL is taken again when `released` goes out of scope, also when
  // signal() throws.
  const AnalysisSource source = analysisSource(document, kModelChannel);
  py::gil_scoped_release released;
  return source.signal();
}

// Checks the size before any costly work: the callers run this first, so a bad size raises
// ValueError without a document being built.
SpectrogramSize sizeOf(int columns, int rows) {
  if (columns < 1 || columns > kMaxViewWidth || rows < 1 || rows > kMaxViewHeight)
    throw py::value_error("columns is 1 ... " + std::to_string(kMaxViewWidth) + " and rows 1 ... " +
                          std::to_string(kMaxViewHeight));
  return {columns, rows};
}

Spectrogram spectrogramOfModel(const SharedSignal& signal, const AnalysisSettings& settings,
                               SpectrogramSize size) {
  // The caller must keep the signal and settings alive and unchanged during this call, as both are
  // passed on by reference while other Python threads may run.
  py::gil_scoped_release released;
  return computeSpectrogram(signal.span(), signal.sampleRate, settings, size);
}

// Column c's frame starts at sample c * L / W: its time in ms.
py::array_t<double> columnTimes(const SharedSignal& signal, int columns) {
  py::array_t<double> times(columns);
  // The cast comes first so that the divisions are done in floating point. For 11025 samples at
  // 11025 Hz and 500 columns a column is 2 ms, so the times run 0, 2, ... 998; the end of the
  // recording itself is not among them.
  const double msPerColumn =
      static_cast<double>(signal.span().size()) / columns / signal.sampleRate * 1000.0;
  for (int c = 0; c < columns; ++c)
    times.mutable_at(c) = c * msPerColumn;
  return times;
}

// Takes the column count from the result, not from the size asked for, so a spectrogram without
// formant frames gives an array of shape 0 x 5 instead of failing.
py::array_t<std::int32_t> formantArray(const Spectrogram& s) {
  const auto columns = static_cast<py::ssize_t>(s.m_phsnFormants.size());
  py::array_t<std::int32_t> out({columns, py::ssize_t{5}});
  // The unchecked view skips bounds checks on each access, so both loops must stay within the
  // shape given just above.
  auto view = out.mutable_unchecked<2>();
  for (py::ssize_t c = 0; c < columns; ++c)
    for (int i = 0; i < 5; ++i)
      view(c, i) = s.m_phsnFormants[c][i];
  return out;
}

py::tuple readWav(const std::filesystem::path& path) {
  const std::unique_ptr<MyDocument> document = openedDocument(path, TableUse::ModelOnly);
  const Channels& model = document->getChannel(kModelChannel);
  // Opening can succeed for a file that is no recording, so the model channel's type is checked
  // afterwards and such a file is refused with its path in the message.
  if (model.m_nChannelType != 1)
    throw VeltranoError(std::string(kUnknownFileError), path.string() + " is no WAV recording");
  const SharedSignal signal = sharedSignalOf(model);
  return py::make_tuple(numpyOf(signal.span()), signal.sampleRate);
}

void writeWav(const std::filesystem::path& path,
              const py::array_t<float, py::array::forcecast>& samples, double rate) {
  // The negated form also refuses NaN, for which both comparisons are false. The upper limit is
  // the largest 32-bit unsigned value, so the cast below can't overflow; it drops a fraction,
  // 44100.7 becoming 44100.
  if (!(rate >= 1 && rate <= 4294967295.0))
    throw py::value_error("the sample rate must be 1 ... 4294967295 Hz");
  const std::vector<std::byte> bytes =
      waveFileBytes(samplesOf(samples), static_cast<std::uint32_t>(rate));
  std::string error;
  // The byte vector is passed as characters without copying and must outlive the call. On failure
  // the reason is left in `error`, which becomes the text of the exception.
  if (!writeFileAtomically(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                           &error))
    throw VeltranoError("Save Error", error);
}

py::tuple pitch(const py::array_t<float, py::array::forcecast>& samples, double rate,
                const py::kwargs& settings) {
  const std::unique_ptr<MyDocument> document = modelDocument(samples, rate, settings);
  const SharedSignal signal = analysedModel(*document);
  // Checked against the rate of the converted signal, not the caller's rate, because that is the
  // rate the track is computed at. A problem ends as a ValueError before the computation starts.
  const std::string problem = pitchSettingsProblem(signal.sampleRate, document->m_analysis);
  if (!problem.empty()) throw py::value_error("no pitch track: " + problem);
  // Declared outside the block so that the result outlives the scope without the GIL; the arrays
  // below may only be made once it is held again.
  PitchTrack track;
  {
    py::gil_scoped_release released;
    track = computePitchTrack(signal.span(), signal.sampleRate, document->m_analysis);
  }
  py::array_t<double> times(track.m_nFrameCount);
  py::array_t<double> f0(track.m_nFrameCount);
  for (int i = 0; i < track.m_nFrameCount; ++i) {
    // Times count from the first frame at 0: with a step of 10 ms, frame 3 is at 30 ms.
    times.mutable_at(i) = i * track.m_dPitchStepSize;
    f0.mutable_at(i) = track.m_hdPitchFile[i];
  }
  return py::make_tuple(times, f0);
}

py::tuple formants(const py::array_t<float, py::array::forcecast>& samples, double rate,
                   int columns, int rows, const py::kwargs& settings) {
  const SpectrogramSize size = sizeOf(columns, rows);
  const std::unique_ptr<MyDocument> document = modelDocument(samples, rate, settings);
  // A copy, changed after the caller's settings were applied, so that formant tracking is on even
  // when a setting turned it off.
  AnalysisSettings analysis = document->m_analysis;
  analysis.m_bSpecDrawFormantTracking = 1; // the formant frames are what was asked for
  const SharedSignal signal = analysedModel(*document);
  const Spectrogram s = spectrogramOfModel(signal, analysis, size);
  return py::make_tuple(columnTimes(signal, columns), formantArray(s));
}

py::dict spectrogram(const py::array_t<float, py::array::forcecast>& samples, double rate,
                     int columns, int rows, const py::kwargs& settings) {
  const SpectrogramSize size = sizeOf(columns, rows);
  const std::unique_ptr<MyDocument> document = modelDocument(samples, rate, settings);
  // Only a reference into the document, which therefore has to live until the frequencies below
  // are worked out.
  const AnalysisSettings& analysis = document->m_analysis;
  const SharedSignal signal = analysedModel(*document);
  const Spectrogram s = spectrogramOfModel(signal, analysis, size);
  py::array_t<double> levels({py::ssize_t{columns}, py::ssize_t{rows}});
  // The levels lie column after column, row r of column c at c * rows + r, which is the order of a
  // C-ordered columns x rows array, so one flat copy does. If the result holds fewer values than
  // that, the array is filled with zeros, since new NumPy memory is not initialised. Widening
  // `columns` first keeps the product out of int arithmetic.
  if (s.m_phdDataFile.size() >= static_cast<std::size_t>(columns) * rows)
    std::copy_n(s.m_phdDataFile.begin(), static_cast<std::size_t>(columns) * rows,
                levels.mutable_data());
  else
    std::fill_n(levels.mutable_data(), static_cast<std::size_t>(columns) * rows, 0.0);
  py::dict out;
  out["time_ms"] = columnTimes(signal, columns);
  out["frequency_hz"] = [&] {
    py::array_t<double> hz(rows);
    // Row r stands at the lower edge of its band: a range of 5000 Hz over 200 rows gives 0, 25,
    // ... 4975, never 5000 itself.
    for (int r = 0; r < rows; ++r)
      hz.mutable_at(r) = static_cast<double>(r) * analysis.m_nSpecfrequencyRange / rows;
    return hz;
  }();
  out["levels"] = levels;
  out["formants"] = formantArray(s);
  out["sample_rate"] = signal.sampleRate;
  return out;
}

// Turns a missing channel into None, so that the dict of spectrum has the same keys with or
// without a model. `lpc` picks which of the channel's two curves is copied.
py::object levelsOf(const std::optional<ChannelSpectrum>& channel, bool lpc) {
  if (!channel) return py::none();
  const std::vector<double>& levels = lpc ? channel->lpc.levels : channel->fft.levels;
  py::array_t<double> out(static_cast<py::ssize_t>(levels.size()));
  std::copy(levels.begin(), levels.end(), out.mutable_data());
  return out;
}

py::dict spectrum(const PythonTable& table, int frame, int columns, const py::kwargs& settings) {
  // Frames count from 1 here, unlike the rows of the table's arrays; frame 0 is refused, and a
  // table without frames refuses every number.
  if (frame < 1 || frame > table.frames())
    throw py::index_error("the table has " + std::to_string(table.frames()) + " frames, no frame " +
                          std::to_string(frame));
  if (columns < 1 || columns > kMaxViewWidth)
    throw py::value_error("columns is 1 ... " + std::to_string(kMaxViewWidth));
  // Settings and synthesis act on this copy, so the caller's table keeps its own settings and its
  // last run.
  MyDocument document = table.copyOfDocument();
  applyNamedSettings(document, settingChangesOf(settings));
  // Synthesize needs a stream for its messages; they are not passed on to Python.
  std::ostringstream log;
  KlattCarryState carry; // a fresh state: the same table always gives the same spectrum
  Synthesize(document, carry, log);
  // Built after Synthesize, so that the request is drawn from the document with its new synthesis
  // and the settings applied.
  const FFTLPCRequest request = fftlpcRequest(document, frame, columns);
  FFTLPCSpectra spectra;
  {
    py::gil_scoped_release released;
    spectra = computeFFTLPC(request);
  }
  // The axis follows the number of points in the result, so it matches the level arrays even if
  // that differs from `columns`. With 5000 Hz over 500 points, point 1 is at 10 Hz and the last at
  // 4990.
  py::array_t<double> hz(spectra.points);
  for (int i = 0; i < spectra.points; ++i)
    hz.mutable_at(i) =
        static_cast<double>(i) * request.settings.m_nFFTfrequencyRange / spectra.points;
  py::dict out;
  out["hz"] = hz;
  out["synth_fft"] = levelsOf(spectra.synthesis, false);
  out["synth_lpc"] = levelsOf(spectra.synthesis, true);
  out["model_fft"] = levelsOf(spectra.model, false);
  out["model_lpc"] = levelsOf(spectra.model, true);
  return out;
}

std::unique_ptr<PythonTable> copySynthesis(const py::array_t<float, py::array::forcecast>& samples,
                                           double rate, bool refine, const py::kwargs& settings) {
  // The table is asked for outright, whatever the settings are, because its frames are what gets
  // filled.
  std::unique_ptr<MyDocument> document = modelDocument(samples, rate, settings, TableUse::Needed);
  const SharedSignal signal = analysedModel(*document);
  {
    // Changing the document without the GIL is possible because only this call knows it; Python
    // gets hold of it through the Table returned below.
    py::gil_scoped_release released;
    copySynthesizeModel(*document, signal.span(), signal.sampleRate, refine, 0);
  }
  // Ownership moves into the new table, so `document` is empty afterwards.
  return PythonTable::of(std::move(document));
}

py::dict compare(const py::array_t<float, py::array::forcecast>& original,
                 const py::array_t<float, py::array::forcecast>& copy, double rate,
                 std::optional<double> copyRate) {
  // No keywords: both recordings are analysed with the built-in settings, so neither is favoured.
  const py::kwargs none;
  // The temporary document is gone at the end of this statement, so the signal has to keep its
  // samples alive by itself. Both recordings pass through the same conversion before they are
  // compared.
  const SharedSignal a = analysedModel(*modelDocument(original, rate, none));
  const SharedSignal b = analysedModel(*modelDocument(copy, copyRate.value_or(rate), none));
  CopyComparison c;
  {
    py::gil_scoped_release released;
    c = compareCopy(a.span(), a.sampleRate, b.span(), b.sampleRate);
  }
  py::dict out;
  out["lag_ms"] = c.lagMs;
  out["frames"] = c.frames;
  out["voicing_agreement_percent"] = c.voicingAgreementPercent;
  out["gross_pitch_error_percent"] = c.grossPitchErrorPercent;
  out["fine_pitch_error_cents"] = c.finePitchErrorCents;
  out["spectral_distance_db"] = c.spectralDistanceDb;
  out["spectral_distance_3800_db"] = c.spectralDistance3800Db;
  out["mel_cepstral_distortion_db"] = c.melCepstralDistortionDb;
  out["energy_correlation"] = c.energyCorrelation;
  out["clipped_samples"] = c.clippedSamples;
  // Guards against dividing by zero for an empty copy. 50 clipped samples of 20000 give 0.25.
  out["clipped_percent"] =
      c.copySamples ? 100.0 * static_cast<double>(c.clippedSamples) / c.copySamples : 0.0;
  return out;
}

} // namespace

// Must run after Table is registered, as copy_synthesis returns one and spectrum takes one. The
// C++ functions end in py::kwargs, except for compare, read_wav and write_wav, so a keyword that
// isn't a named argument is taken as a setting. Arguments after py::kw_only() can't be given by
// position.
void bindAnalyses(py::module_& m) {
  m.def("copy_synthesis", &copySynthesis, py::arg("samples"), py::arg("rate"), py::kw_only(),
        py::arg("refine") = false,
        "copy_synthesis(samples, rate, *, refine=False, **settings) -> Table\n\n"
        "The table `veltrano-cli copy-synthesis` makes of a recording of these samples (-1 ... 1\n"
        "at rate Hz): every frame filled from the recording (pitch, voicing, formants,\n"
        "bandwidths, amplitudes, noise, gain), the recording as its model. With refine the\n"
        "bandwidths and tilt of voiced frames are refined by synthesis, a few times slower.");
  m.def("compare", &compare, py::arg("original"), py::arg("copy"), py::arg("rate"),
        py::arg("copy_rate") = std::nullopt,
        "compare(original, copy, rate, copy_rate=None) -> dict\n\n"
        "How close the copy's sound is to the original's, as `veltrano-cli compare` prints it:\n"
        "lag_ms, frames, voicing_agreement_percent, gross_pitch_error_percent,\n"
        "fine_pitch_error_cents, spectral_distance_db (0-5000 Hz), spectral_distance_3800_db,\n"
        "mel_cepstral_distortion_db, energy_correlation, clipped_samples, clipped_percent.\n"
        "Both are at rate Hz unless copy_rate gives the copy's.");
  m.def("read_wav", &readWav, py::arg("path"),
        "read_wav(path) -> (samples, rate)\n\n"
        "The recording a WAV file holds, read as the workstation reads a model: its first\n"
        "channel as float32 samples in -1 ... 1, and its sample rate in Hz.");
  m.def("write_wav", &writeWav, py::arg("path"), py::arg("samples"), py::arg("rate"),
        "write_wav(path, samples, rate)\n\n"
        "Writes float samples (-1 ... 1, clipped beyond) as a mono 16-bit WAV file at rate Hz,\n"
        "as `veltrano-cli synth` writes its output.");
  m.def("pitch", &pitch, py::arg("samples"), py::arg("rate"),
        "pitch(samples, rate, **settings) -> (time_ms, f0_hz)\n\n"
        "The cepstral pitch track of the samples (-1 ... 1 at rate Hz), as `veltrano-cli pitch`\n"
        "computes it for a WAV file: time_ms is where each analysis frame starts (ms), f0_hz its\n"
        "fundamental in Hz, 0 where unvoiced. A recording above the synthesis rate is analysed at\n"
        "that rate. Settings are named as `veltrano-cli settings` names them, dots or\n"
        "underscores (pitch_window_ms=30), and converted as --set converts them.");
  // The default size comes from SpectrogramSize itself, while the numbers in the help text are
  // typed by hand; a change to the defaults has to be repeated there and in spectrogram's text.
  m.def("formants", &formants, py::arg("samples"), py::arg("rate"), py::kw_only(),
        py::arg("columns") = SpectrogramSize{}.columns, py::arg("rows") = SpectrogramSize{}.rows,
        "formants(samples, rate, *, columns=695, rows=187, **settings) -> (time_ms, formants)\n\n"
        "The formant frames of the samples' spectrogram, one per column, as\n"
        "`veltrano-cli formants` prints them: time_ms where each column's frame starts (ms), and\n"
        "a columns x 5 array of F1 ... F5 in Hz (0: none found).");
  m.def("spectrogram", &spectrogram, py::arg("samples"), py::arg("rate"), py::kw_only(),
        py::arg("columns") = SpectrogramSize{}.columns, py::arg("rows") = SpectrogramSize{}.rows,
        "spectrogram(samples, rate, *, columns=695, rows=187, **settings) -> dict\n\n"
        "The spectrogram `veltrano-cli spectrogram` draws: 'levels' (columns x rows, dB above\n"
        "the bottom of the dynamic range, row r at frequency_hz[r]), 'time_ms' of each column,\n"
        "'frequency_hz' of each row, 'formants' (columns x 5, Hz; empty with formant tracking\n"
        "off) and the 'sample_rate' analysed (Hz).");
  m.def("spectrum", &spectrum, py::arg("table"), py::arg("frame"), py::kw_only(),
        py::arg("columns") = kOpeningViewWidth,
        "spectrum(table, frame, *, columns=..., **settings) -> dict\n\n"
        "The FFT and LPC levels (dB) of frame 1 ... frames of the table's synthesis and of its\n"
        "model, at `columns` display points, as `veltrano-cli spectrum` prints them: 'hz' of\n"
        "each point, 'synth_fft', 'synth_lpc', 'model_fft', 'model_lpc' (None without a model).");
}
