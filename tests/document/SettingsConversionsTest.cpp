// What the settings sheets and the command line store for a typed value, and what the sheets'
// fields and Default buttons show.
#include "document/SettingsConversions.h"

#include "document/NamedSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

constexpr double kRate = 11025.0;

const NamedSetting& setting(std::string_view name) {
  const NamedSetting* s = namedSetting(name);
  if (!s) throw std::invalid_argument(std::string(name));
  return *s;
}

// The settings after the named field's text was typed into its sheet and the sheet confirmed.
EditedSettings typed(std::string_view name, std::string_view text) {
  EditedSettings edited{AnalysisSettings::forSampleRate(kRate), {}};
  const NamedSetting& s = setting(name);
  s.store(edited, fieldValueOf(s, text));
  return edited;
}

struct TypedCase {
  const char* field;
  const char* text;
  const char* stored; // storedText after the store
  const char* shown;  // the field's text on the next opening
};

void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << c.field << " = \"" << c.text << '"';
}

class TypedValue : public testing::TestWithParam<TypedCase> {};

} // namespace

TEST_P(TypedValue, IsStoredWithItsSheetsConversionAndShownAgainAsTheFieldShowsIt) {
  const TypedCase& c = GetParam();
  const EditedSettings edited = typed(c.field, c.text);
  EXPECT_EQ(storedText(setting(c.field), edited), c.stored);
  EXPECT_EQ(shownText(setting(c.field), edited), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, TypedValue,
    testing::Values(
        // The spectrogram's order is made even toward zero and capped at 400.
        TypedCase{"spectrogram.lpc_order", "15", "14", "14"},
        TypedCase{"spectrogram.lpc_order", "1001", "400", "400"},
        TypedCase{"spectrogram.lpc_order", "-3", "-2", "-2"},
        TypedCase{"spectrogram.lpc_order", "26", "26", "26"},
        // The FFT/LPC order is kept as typed; the analysis caps it where it is used.
        TypedCase{"fft.lpc_order", "1000", "1000", "1000"},
        // Pre-emphasis and print sizes are kept in single precision.
        TypedCase{"spectrogram.pre_emphasis", "0.985", "0.9850000143051147", "0.99"},
        TypedCase{"spectrogram.pre_emphasis", "0.98", "0.9800000190734863", "0.98"},
        TypedCase{"fft.print_width", "6.1", "6.099999904632568", "6.1"},
        // Fields take the number a text starts with, and 0 for one that starts with none.
        TypedCase{"pitch.window_ms", "25ms", "25", "25"},
        TypedCase{"pitch.low_hz", "abc", "0", "0"}, TypedCase{"file.interval_ms", "abc", "0", "0"},
        // Each pitch bound goes into its own setting, as typed.
        TypedCase{"pitch.display_low_hz", "0", "0", "0"},
        TypedCase{"pitch.high_hz", "400", "400", "400"},
        // Check boxes and two-choice groups store 1 or 0.
        TypedCase{"fft.absolute_scale", "0", "0", "0"},
        TypedCase{"spectrogram.inches", "1", "1", "1"},
        // The window pop-ups store the item and its length.
        TypedCase{"fft.window_points", "1024", "1024", "1024"}));

TEST(WindowLengthPopUp, ItemsNameTheirStepAndLengthAndGiveTheirFramesDuration) {
  EXPECT_EQ(windowLengthItemTitle(0, kRate), " 344 Hz (32 pts)");
  EXPECT_EQ(windowLengthItemTitle(5, kRate), " 10 Hz (1024 pts)");
  EXPECT_EQ(windowLengthItemTitle(8, kRate), " 1 Hz (8192 pts)");
  EXPECT_EQ(windowLengthOfItem(5), 1024);
  EXPECT_EQ(appliedWindowMSOfItem(5, kRate), 92);
  EXPECT_EQ(appliedWindowMSOfItem(3, kRate), 23);

  EditedSettings edited = typed("fft.window_points", "1024");
  EXPECT_EQ(edited.analysis.m_nFFTWindowLengthSelector, 5);
  EXPECT_EQ(edited.analysis.m_nFFTWindowLength, 1024);
  // A selector from a file beyond the pop-up shows its nearest item.
  EXPECT_EQ(windowItemOf(12), 8);
  EXPECT_EQ(windowItemOf(-1), 0);
}

TEST(DefaultButtons, FollowTheSampleRateTheSheetWasSetUpFor) {
  for (const auto& [fs, applied, range, order] :
       {std::tuple{11025.0, 23, 5000, 14}, std::tuple{22050.0, 11, 11000, 26}}) {
    AnalysisSettings s;
    putFFTLPCDefaults(s, fs);
    putSpectrogramDefaults(s, fs);
    EXPECT_EQ(s.m_nFFTAppliedWindowLength, applied) << fs;
    EXPECT_EQ(s.m_nFFTfrequencyRange, range) << fs;
    EXPECT_EQ(s.m_nSpecfrequencyRange, range) << fs;
    EXPECT_EQ(s.m_nLPCNumberofCoefficients, order) << fs;
    EXPECT_EQ(s.m_nSpecLPCNumberofCoefficients, order) << fs;
    EXPECT_EQ(s.m_nFFTWindowLength, 256);
    EXPECT_EQ(s.m_nSpecWindowLength, 128);
  }
}

TEST(DefaultButtons, TouchOnlyTheirOwnSheetsSettings) {
  AnalysisSettings changed;
  changed.m_nFFTDBGrid = 7;
  changed.m_nSpecTimeGrid = 7;
  changed.m_nPitchTimeGrid = 7;
  AnalysisSettings fft = changed, spectrogram = changed, pitch = changed;
  putFFTLPCDefaults(fft, kRate);
  putSpectrogramDefaults(spectrogram, kRate);
  putPitchDefaults(pitch);
  EXPECT_EQ(std::tuple(fft.m_nFFTDBGrid, fft.m_nSpecTimeGrid, fft.m_nPitchTimeGrid),
            std::tuple(20, 7, 7));
  EXPECT_EQ(std::tuple(spectrogram.m_nFFTDBGrid, spectrogram.m_nSpecTimeGrid,
                       spectrogram.m_nPitchTimeGrid),
            std::tuple(7, 500, 7));
  EXPECT_EQ(std::tuple(pitch.m_nFFTDBGrid, pitch.m_nSpecTimeGrid, pitch.m_nPitchTimeGrid),
            std::tuple(7, 7, 1000));
}

TEST(AnalysisRanges, FollowTheSynthesisRate) {
  AnalysisSettings s;
  adjustAnalysisRanges(s, 22050.0);
  EXPECT_EQ(std::tuple(s.m_nFFTfrequencyRange, s.m_nSpecfrequencyRange,
                       s.m_nLPCNumberofCoefficients, s.m_nSpecLPCNumberofCoefficients),
            std::tuple(11000, 11000, 26, 26));
  adjustAnalysisRanges(s, 11025.0);
  EXPECT_EQ(std::tuple(s.m_nFFTfrequencyRange, s.m_nSpecfrequencyRange,
                       s.m_nLPCNumberofCoefficients, s.m_nSpecLPCNumberofCoefficients),
            std::tuple(5000, 5000, 14, 14));
}

namespace {

struct GivenCase {
  const char* name;
  const char* text;
  bool parses;
};

void PrintTo(const GivenCase& c, std::ostream* os) {
  *os << c.name << '=' << c.text;
}

class GivenValue : public testing::TestWithParam<GivenCase> {};

} // namespace

TEST_P(GivenValue, ParsesOnlyWhenItsControlCouldHoldItExactly) {
  const GivenCase& c = GetParam();
  EXPECT_EQ(parsedSettingValue(setting(c.name), c.text).has_value(), c.parses);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, GivenValue,
                         testing::Values(GivenCase{"spectrogram.lpc_order", "26", true},
                                         GivenCase{"spectrogram.lpc_order", "-3", true},
                                         GivenCase{"spectrogram.lpc_order", "26.5", false},
                                         GivenCase{"spectrogram.lpc_order", "26x", false},
                                         GivenCase{"spectrogram.lpc_order", "", false},
                                         GivenCase{"spectrogram.lpc_order", "4294967296", false},
                                         GivenCase{"spectrogram.pre_emphasis", "0.9", true},
                                         GivenCase{"spectrogram.pre_emphasis", "inf", false},
                                         GivenCase{"spectrogram.pre_emphasis", "nan", false},
                                         GivenCase{"spectrogram.formant_tracking", "1", true},
                                         GivenCase{"spectrogram.formant_tracking", "2", false},
                                         GivenCase{"fft.window_points", "8192", true},
                                         GivenCase{"fft.window_points", "100", false},
                                         GivenCase{"fft.window_points", "16384", false},
                                         GivenCase{"file.sample_rate", "22050", true},
                                         GivenCase{"file.sample_rate", "44100", false}));

TEST(NamedSettings, EachNameIsDottedAndUniqueAndEverySheetSettingHasOne) {
  std::set<std::string_view> names;
  for (const NamedSetting& s : namedSettings()) {
    EXPECT_TRUE(names.insert(s.name).second) << s.name;
    EXPECT_NE(s.name.find('.'), std::string_view::npos) << s.name;
  }
  // Five file settings and the fields of the three analysis sheets (16, 13 and 12).
  EXPECT_EQ(names.size(), 5u + 16u + 13u + 12u);
  EXPECT_EQ(namedSetting("spectrogram.order"), nullptr);
}
