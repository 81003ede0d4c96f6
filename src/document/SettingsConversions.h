#pragma once

#include "AnalysisSettings.h"

#include <cstdint>
#include <string>

// How the settings sheets and the command line turn what the user typed into what the document
// stores, and what the sheets' Default buttons put into their controls. fs is the sample rate the
// sheet was set up for (channel 0's).

// The window-length pop-up of the FFT/LPC and spectrogram sheets: item i is 2^(i + 5) points.
inline constexpr int kWindowLengthItems = 9;
std::int32_t windowLengthOfItem(int item);
// The item that shows a stored selector; a selector beyond the pop-up (from a file) shows the
// nearest item.
int windowItemOf(std::int32_t selector);
// The item whose length is `points`; -1 for a length that is no item's.
int windowItemOfLength(std::int64_t points);
// " %d Hz (%d pts)": the frequency step trunc(fs / 2^k) and the length 2^k of item k - 5.
std::string windowLengthItemTitle(int item, double fs);
// The duration of item i's frame in whole ms: trunc(2^(i + 5) * 1000 / fs).
std::int32_t appliedWindowMSOfItem(int item, double fs);

// The spectrogram's LPC order as stored: rounded toward zero to an even number and at most 400.
std::int32_t spectrogramLpcOrderToStore(std::int32_t typed);
// A real field's value as stored: its single-precision value, widened.
double singlePrecision(double typed);

// The sheets' Default buttons: the FFT/LPC, spectrogram and pitch settings of `settings` become
// the defaults for fs; the settings of the other sheets stay.
void putFFTLPCDefaults(AnalysisSettings& settings, double fs);
void putSpectrogramDefaults(AnalysisSettings& settings, double fs);
void putPitchDefaults(AnalysisSettings& settings);

// The analysis ranges that follow the synthesis rate fs: both frequency ranges the whole
// thousands of Hz below fs / 2, both LPC orders the even number at or below
// trunc(2 * fs / 2000) + 4 (5000 Hz and 14 at 11025 Hz, 11000 Hz and 26 at 22050 Hz).
void adjustAnalysisRanges(AnalysisSettings& settings, double fs);
