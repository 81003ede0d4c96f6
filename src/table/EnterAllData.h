#pragma once

#include "document/AnalysisSettings.h"
#include "document/MyDocument.h"
#include "document/PitchTrack.h"
#include "dsp/Spectrogram.h"

#include <cstdint>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

// Copy-synthesis from a model recording: its pitch track becomes f0, the formant tracks of its
// spectrogram f1 ... f5, and the spectrogram's levels at those formants a1f ... a5f, in one go.
// The trace-over-model window and `veltrano-cli trace` both enter through here, so that the
// same model at the same spectrogram size gives the same table.

// What the window shows, and the command line reports, when the spectrogram has no formant
// tracks because formant tracking is off.
inline constexpr std::string_view kFormantTrackingOffTitle =
    "Formant tracking is not on. Automatic formants are not available";
inline constexpr std::string_view kFormantTrackingOffMessage =
    "Close this window. Use Options->Spectrogram and turn on formant tracking.";

// A finished spectrogram of the model with the two settings its levels depend on: the levels
// were normalised to dynamicRange, and its rows span 0 ... frequencyRange Hz.
struct ModelSpectrogram {
  Spectrogram spectrogram;
  std::int32_t frequencyRange = 0; // Hz
  std::int32_t dynamicRange = 0;   // dB

  // Complete, and computed with formant tracking on.
  bool hasFormantTracks() const {
    return spectrogram.m_bHaveSpectrogram && !spectrogram.m_phsnFormants.empty();
  }
};

// The model's spectrogram at `size` with the settings (computeSpectrogram).
ModelSpectrogram computeModelSpectrogram(std::span<const float> samples, double sampleRate,
                                         const AnalysisSettings& settings, SpectrogramSize size,
                                         int threads = 0, std::stop_token stop = {});

// The table frame (1 ... frames) that formant frame `j` of `formantFrames` falls into when the
// formant frames are spread evenly over the table: trunc(j * frames / formantFrames) + 1, in
// exact arithmetic, so that frames 0 ... 29 of 600 over 20 go into frame 1, 30 ... 59 into
// frame 2 and so on.
std::int32_t tableFrameOfFormantFrame(std::int32_t j, std::int32_t formantFrames,
                                      std::int32_t frames);

// The three steps, in the order enterAllData() runs them. Each writes values with their shown
// texts and records no undo step; each returns the frames (1 ... N, rising) it wrote.
//
// f0 of frame k := trunc(the pitch frame at the frame's time (k - 1) x interval) * 10 (tenths of
// a hertz, whole-hertz resolution, 0 where unvoiced), which is pitch frame k - 1 when the pitch
// step is the interval; up to the end of the table or of the track; not limited to f0's range.
std::vector<std::int32_t> enterPitchTrack(MyDocument& document, const PitchTrack& pitch);
// f1 ... f5 of the frame each formant frame falls into := its formants (the last formant frame
// of a table frame wins); then the five rows are limited to their ranges. The formant frames are
// spread over the table (tableFrameOfFormantFrame) when it is as long as the model; otherwise
// formant frame j, at j x the model's length / their count, goes into the table frame sounding
// then, and none past the table's end.
std::vector<std::int32_t> enterFormantTracks(MyDocument& document, const ModelSpectrogram& model);
// a1f ... a5f of the frame each formant frame falls into := the level of the formant frame's
// column at the row of that frame's f1 ... f5, rescaled from 0 ... dynamicRange to 0 ... 90
// (GetSpectrogramAmplitue); a formant at or above the frequency range gives 0. Then the five
// rows are limited to their ranges.
std::vector<std::int32_t> enterFormantAmplitudes(MyDocument& document,
                                                 const ModelSpectrogram& model);

// Pitch, formants, then the amplitudes at the formants just entered. av and apv stay.
void enterAllData(MyDocument& document, const PitchTrack& pitch, const ModelSpectrogram& model);
