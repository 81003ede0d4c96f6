#pragma once

#include "EditedSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every setting of the file and analysis sheets under a readable dotted name
// ("spectrogram.lpc_order", "pitch.window_ms", "file.interval_ms"), with the conversion its sheet
// applies to a typed value. The sheets' controls and the command line's --set both store
// through it, so that a value gives the same setting whichever way it was given.
struct NamedSetting {
  // What the setting's control holds, and so what a typed value may be.
  enum class Kind {
    Integer,      // an integer field: a whole number
    Flag,         // a check box or a two-choice group: 1 (on, the first choice) or 0
    Real,         // a real field: any number
    WindowPoints, // the window-length pop-up: 32, 64, ... 8192 points
    SampleRate,   // the sample-rate pop-up: 11025 or 22050
  };

  std::string_view name;
  Kind kind;
  // The value stored.
  std::function<double(const EditedSettings&)> value;
  // Stores a typed value as the sheet does (an even spectrogram order, single precision, ...).
  std::function<void(EditedSettings&, double typed)> store;
  // Decimals a real field shows; -1: the single-precision value as it is.
  int shownDecimals = -1;
  // The values the analyses can work with, in the setting's unit; a typed value outside them is
  // refused (high is infinite for a setting bounded below only).
  struct Range {
    double low;
    double high;
  };
  std::optional<Range> range = std::nullopt;
};

// What a setting's range allows, for a message: "from 1 to 1000" or "of 0 or more".
std::string rangeText(const NamedSetting::Range& range);

// The settings in the order the sheets show them: file, FFT/LPC, spectrogram, pitch.
const std::vector<NamedSetting>& namedSettings();
// The setting of that name, or null.
const NamedSetting* namedSetting(std::string_view name);

// A value given as text for the setting, when the text is one its control can hold exactly (a
// whole number for an integer field, 0 or 1 for a flag, a finite number for a real field, one of
// the pop-up's values) and lies in its range; nothing otherwise.
std::optional<double> parsedSettingValue(const NamedSetting& setting, std::string_view text);
// The same without the range: what the control holds, whether or not the analyses can use it.
std::optional<double> exactSettingValue(const NamedSetting& setting, std::string_view text);
// What a field of the setting's sheet holds for the typed text: its integer or real value as a
// field reads it ("25ms" is 25, "abc" is 0).
double fieldValueOf(const NamedSetting& setting, std::string_view text);

// The text the setting's field shows: integers whole, reals with their decimals.
std::string shownText(const NamedSetting& setting, const EditedSettings& settings);
// The value stored, exactly (the shortest text that reads back as it).
std::string storedText(const NamedSetting& setting, const EditedSettings& settings);

// Replaces every setting of `analysis` that lies outside its range (a configuration file may hold
// any value) by its value in `builtIn`, and says which were not used, one line each:
// "pitch.step_ms=0 (it takes values from 1 to 1000)".
std::vector<std::string> replaceUnusableSettings(AnalysisSettings& analysis,
                                                 const AnalysisSettings& builtIn);
