/*
 * Builds one table that ties dotted names to members of EditedSettings, an entry carrying its
 * reader and its storer as functions bound to member pointers. Text comes in two ways:
 * parsedSettingValue and exactSettingValue refuse what does not fit, while fieldValueOf reads
 * leniently. Either way the result is a double for the entry's store, which makes the final
 * conversion. Ranges are checked in parsedSettingValue and replaceUnusableSettings, not in store.
 * The table is built on first use and shared unchanged afterwards.
 */
#include "NamedSettings.h"

#include "IntegerText.h"
#include "SettingsConversions.h"
#include "StkText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using Kind = NamedSetting::Kind;
using A = AnalysisSettings;
using F = FileSettings;

// The part of the edited settings a member belongs to.
const A& part(const EditedSettings& s, const A*) {
  // The second parameter is only a tag: its type picks the overload and the pointer is never read,
  // so callers pass null.
  return s.analysis;
}
A& part(EditedSettings& s, const A*) {
  return s.analysis;
}
const F& part(const EditedSettings& s, const F*) {
  return s.file;
}
F& part(EditedSettings& s, const F*) {
  return s.file;
}

// Part is deduced from the member pointer, so the same call reaches the analysis or the file
// settings without naming which. Integers and flags widen to double, which holds any 32-bit
// integer exactly.
template <class Part, class T> double valueOf(const EditedSettings& s, T Part::*member) {
  return static_cast<double>(part(s, static_cast<const Part*>(nullptr)).*member);
}
template <class Part, class T> T& placeOf(EditedSettings& s, T Part::*member) {
  return part(s, static_cast<const Part*>(nullptr)).*member;
}

// An integer field, stored as typed: an integer member, or a double holding a whole number.
template <class Part, class T> NamedSetting integer(std::string_view name, T Part::*member) {
  return {name, Kind::Integer, [member](const EditedSettings& s) { return valueOf(s, member); },
          [member](EditedSettings& s, double typed) {
            // The conversion to 32 bits comes before the cast, so a member of type double drops
            // its fraction just as an integer member does.
            placeOf(s, member) = static_cast<T>(truncateToInt32(typed));
          }};
}

// A check box or two-choice group: stored as 1 or 0 (a double flag as 1.0 or 0.0).
template <class Part, class T> NamedSetting flag(std::string_view name, T Part::*member) {
  return {name, Kind::Flag, [member](const EditedSettings& s) { return valueOf(s, member); },
          [member](EditedSettings& s, double typed) {
            // Any value other than zero counts as on: a typed 2 is stored as 1.
            placeOf(s, member) = static_cast<T>(typed != 0.0 ? 1 : 0);
          }};
}

// A real field: stored as its single-precision value.
NamedSetting real(std::string_view name, double A::*member, int shownDecimals = -1) {
  // Only storing rounds to single precision; reading returns the member untouched, so a value that
  // came from elsewhere keeps its full double until it is stored again.
  return {
      name, Kind::Real, [member](const EditedSettings& s) { return s.analysis.*member; },
      [member](EditedSettings& s, double typed) { s.analysis.*member = singlePrecision(typed); },
      shownDecimals};
}

// The window-length pop-up: its item index and the length it stands for.
NamedSetting windowPoints(std::string_view name, std::int32_t A::*selector,
                          std::int32_t A::*length) {
  return {name, Kind::WindowPoints,
          [length](const EditedSettings& s) { return double(s.analysis.*length); },
          [selector, length](EditedSettings& s, double typed) {
            // A negative item means that no pop-up entry has this length. The present selector is
            // then kept, passed through windowItemOf, rather than the typed number being stored.
            const int item = windowItemOfLength(truncateToInt32(typed));
            s.analysis.*selector = item < 0 ? windowItemOf(s.analysis.*selector) : item;
            // The length is derived from the selector just set, never from the typed value, so the
            // two members agree after each store. This line must stay after the selector's
            // assignment.
            s.analysis.*length = windowLengthOfItem(s.analysis.*selector);
          }};
}

// `setting` with the values it may take.
NamedSetting within(NamedSetting setting, double low, double high) {
  // The setting is a copy, so limits are attached before it enters the table. They do not make
  // store clamp or refuse anything.
  setting.range = NamedSetting::Range{low, high};
  return setting;
}

// Infinity lets the ordinary upper comparison pass for any finite value, and rangeText recognises
// it by equality.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

std::vector<NamedSetting> makeNamedSettings() {
  NamedSetting spectrogramOrder =
      integer("spectrogram.lpc_order", &A::m_nSpecLPCNumberofCoefficients);
  // Replaces the plain integer storer but keeps Kind::Integer, so text is still parsed and shown
  // as a whole number. The order stored can differ from the one typed.
  spectrogramOrder.store = [](EditedSettings& s, double typed) {
    s.analysis.m_nSpecLPCNumberofCoefficients = spectrogramLpcOrderToStore(truncateToInt32(typed));
  };
  NamedSetting sampleRate = integer("file.sample_rate", &F::sampleRate);
  sampleRate.kind = Kind::SampleRate;
  sampleRate.store = [](EditedSettings& s, double typed) {
    // Anything but 11025 becomes 22050, so 8000 from a lenient field is stored as 22050. The
    // strict parser refuses 8000 instead, because of the kind set above.
    s.file.sampleRate = typed == 11025.0 ? 11025.0 : 22050.0;
  };
  // The order here is the order namedSettings hands out. Names must stay distinct, since
  // namedSetting stops at the first match. An entry without limits accepts whatever its kind can
  // hold.
  return {
      sampleRate,
      integer("file.length_ms", &F::lengthMS),
      integer("file.interval_ms", &F::intervalMS),
      flag("file.interpolate", &F::interpolate),
      flag("file.anchor", &F::anchor),

      windowPoints("fft.window_points", &A::m_nFFTWindowLengthSelector, &A::m_nFFTWindowLength),
      integer("fft.applied_window_ms", &A::m_nFFTAppliedWindowLength),
      integer("fft.frequency_range_hz", &A::m_nFFTfrequencyRange),
      integer("fft.average_step", &A::m_nFFTAverageStepSize),
      within(integer("fft.lpc_order", &A::m_nLPCNumberofCoefficients), 0, kNoLimit),
      flag("fft.draw_lpc", &A::m_bFFTDrawLPC),
      flag("fft.absolute_scale", &A::m_bFFTAbsolute),
      integer("fft.absolute_range_db", &A::m_nFFTAbsoluteRange),
      flag("fft.inches", &A::m_bFFTInches),
      real("fft.print_width", &A::m_dFFTWidth),
      real("fft.print_height", &A::m_dFFTHeight),
      flag("fft.colour_curves", &A::m_bFFTColor),
      flag("fft.draw_frequency_grid", &A::m_bFFTDrawFrequencyGrid),
      integer("fft.frequency_grid_hz", &A::m_nFFTFrequencyGrid),
      flag("fft.draw_db_grid", &A::m_bFFTDrawDBGrid),
      integer("fft.db_grid_db", &A::m_nFFTDBGrid),

      windowPoints("spectrogram.window_points", &A::m_nSpecWindowLengthSelector,
                   &A::m_nSpecWindowLength),
      integer("spectrogram.dynamic_range_db", &A::m_nSpecDynamicRange),
      integer("spectrogram.frequency_range_hz", &A::m_nSpecfrequencyRange),
      within(real("spectrogram.pre_emphasis", &A::m_dPreEmphasis, 2), 0, 1),
      flag("spectrogram.formant_tracking", &A::m_bSpecDrawFormantTracking),
      spectrogramOrder,
      flag("spectrogram.draw_frequency_grid", &A::m_bSpecDrawFrequencyGrid),
      integer("spectrogram.frequency_grid_hz", &A::m_nSpecFrequencyGrid),
      flag("spectrogram.draw_time_grid", &A::m_bSpecDrawTimeGrid),
      integer("spectrogram.time_grid_ms", &A::m_nSpecTimeGrid),
      flag("spectrogram.inches", &A::m_bSpecInches),
      real("spectrogram.print_width", &A::m_dSpecWidth),
      real("spectrogram.print_height", &A::m_dSpecHeight),

      within(integer("pitch.window_ms", &A::m_dPitchWindowLength), 1, 1000),
      within(integer("pitch.step_ms", &A::m_dPitchStepSize), 1, 1000),
      integer("pitch.deviation_hz", &A::m_dFreqDeviation),
      integer("pitch.threshold_percent", &A::m_dPitchTrackingThreshHold),
      within(integer("pitch.low_hz", &A::m_dCalculationLow), 0, kNoLimit),
      within(integer("pitch.high_hz", &A::m_dCalculationHigh), 0, kNoLimit),
      integer("pitch.display_low_hz", &A::m_nPitchDisplayLow),
      integer("pitch.display_high_hz", &A::m_nPitchDisplayHigh),
      flag("pitch.draw_frequency_grid", &A::m_bPitchDrawFreqGrid),
      integer("pitch.frequency_grid_hz", &A::m_nPitchFreqGrid),
      flag("pitch.draw_time_grid", &A::m_bPitchDrawTimeGrid),
      integer("pitch.time_grid_ms", &A::m_nPitchTimeGrid),
  };
}

std::optional<std::int32_t> strictInt32(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "25ms" stops at the m and is refused, as is an empty text.
  // Parsing in 64 bits lets 3000000000 be read and then turned away by the limits, before the
  // narrowing cast.
  if (error != std::errc{} || end != text.data() + text.size() ||
      value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<double> strictReal(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", so the finite test is needed to keep them out of the
  // settings.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

} // namespace

const std::vector<NamedSetting>& namedSettings() {
  // Built once, on the first call, and never changed, so pointers returned by namedSetting stay
  // valid and callers do not own them.
  static const std::vector<NamedSetting> settings = makeNamedSettings();
  return settings;
}

const NamedSetting* namedSetting(std::string_view name) {
  for (const NamedSetting& setting : namedSettings())
    if (setting.name == name) return &setting;
  return nullptr;
}

std::string rangeText(const NamedSetting::Range& range) {
  const auto number = [](double v) {
    char text[32];
    // %g drops trailing zeros, giving "1" and "1000", but keeps six significant digits: a limit of
    // 1000000 would read "1e+06".
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  if (range.high == kNoLimit) return "of " + number(range.low) + " or more";
  return "from " + number(range.low) + " to " + number(range.high);
}

std::optional<double> parsedSettingValue(const NamedSetting& setting, std::string_view text) {
  const std::optional<double> value = exactSettingValue(setting, text);
  // Both limits are included. For pitch.step_ms, limited to 1 to 1000, "1000" passes while "0"
  // parses as an integer and is refused here.
  if (value && setting.range && !(*value >= setting.range->low && *value <= setting.range->high))
    return std::nullopt;
  return value;
}

std::optional<double> exactSettingValue(const NamedSetting& setting, std::string_view text) {
  // Reals leave before the integer parse, which would refuse "0.5"; the kinds below all need a
  // whole number first.
  if (setting.kind == Kind::Real) return strictReal(text);
  const std::optional<std::int32_t> value = strictInt32(text);
  if (!value) return std::nullopt;
  switch (setting.kind) {
  case Kind::Flag:
    if (*value != 0 && *value != 1) return std::nullopt;
    break;
  case Kind::WindowPoints:
    if (windowItemOfLength(*value) < 0) return std::nullopt;
    break;
  case Kind::SampleRate:
    if (*value != 11025 && *value != 22050) return std::nullopt;
    break;
  default:
    break;
  }
  return *value;
}

double fieldValueOf(const NamedSetting& setting, std::string_view text) {
  return setting.kind == Kind::Real ? lenientDouble(text) : integerValueOf(text);
}

std::string shownText(const NamedSetting& setting, const EditedSettings& settings) {
  const double value = setting.value(settings);
  // The double is narrowed before printing because to_string on a double would add six decimals,
  // turning 25 into "25.000000".
  if (setting.kind != Kind::Real) return std::to_string(truncateToInt32(value));
  if (setting.shownDecimals >= 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.*f", setting.shownDecimals, value);
    return text;
  }
  std::array<char, 32> text{};
  // The cast to float makes to_chars find the shortest text for the single-precision value. A
  // typed 0.1 is held as about 0.10000000149 in the double, yet shows as "0.1".
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(value));
  return error == std::errc{} ? std::string(text.data(), end) : std::string("0");
}

std::string storedText(const NamedSetting& setting, const EditedSettings& settings) {
  // Unlike shownText, this prints the double itself, so the extra digits of a single-precision
  // value appear. The shortest form of a double needs at most 24 characters, so the buffer is
  // large enough.
  std::array<char, 32> text{};
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), setting.value(settings));
  return error == std::errc{} ? std::string(text.data(), end) : std::string("nan");
}

std::vector<std::string> replaceUnusableSettings(AnalysisSettings& analysis,
                                                 const AnalysisSettings& builtIn) {
  std::vector<std::string> unused;
  // The storers work on EditedSettings, so the analysis part is copied in beside default file
  // settings and only that part is copied back. No file setting in the table has limits.
  EditedSettings edited{analysis, {}};
  const EditedSettings builtInEdited{builtIn, {}};
  for (const NamedSetting& setting : namedSettings()) {
    const double value = setting.value(edited);
    if (!setting.range) continue;
    // A NaN fails both comparisons, so it is replaced like any other value outside the limits.
    if (value >= setting.range->low && value <= setting.range->high) continue;
    // The message has to be made before the store below, which overwrites the value it reports.
    unused.push_back(std::string(setting.name) + "=" + storedText(setting, edited) +
                     " (it takes values " + rangeText(*setting.range) + ")");
    // The built-in value passes through the same conversion as a typed one. It is not checked
    // against the range, so builtIn must itself hold usable values.
    setting.store(edited, setting.value(builtInEdited));
  }
  analysis = edited.analysis;
  return unused;
}
