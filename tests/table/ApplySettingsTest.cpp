// Applying what the settings sheets edited, and loading a configuration, on a document without
// any window.
#include "table/ApplySettings.h"

#include "FrameGridCheck.h"
#include "FrameReadout.h"
#include "TableDocuments.h"
#include "document/ConfigurationImage.h"
#include "document/IntegerText.h"
#include "document/VeltranoError.h"
#include "table/TypedEdit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr RGBAColor kRed{1.0, 0.0, 0.0, 1.0};

// The key is the frame's time in ms as text; "0" is the header column.
ImageAndTextCell cell(const MyDocument& document, const char* key, int parameter) {
  return frameAt(document, key)[parameter];
}

// Counts in the header column alone, which has one cell per parameter with that row's shown flag.
int shownRows(const MyDocument& document) {
  int shown = 0;
  for (const ImageAndTextCell& header : frameAt(document, "0"))
    shown += header._bSelected == 1;
  return shown;
}

// The display settings of the document with exactly `parameters` of the twelve high-rate ones
// shown (and the others as they are).
DisplaySettings showingOfTheHighRateOnes(const MyDocument& document,
                                         const std::vector<int>& parameters) {
  // All twelve are hidden before the listed ones are shown, so an empty list leaves none of them
  // visible whatever the document showed before.
  DisplaySettings s = DisplaySettings::of(document);
  for (int p = 0; p < kParameterCount; ++p)
    if (isHighRateParameter(p)) s.shown[p] = 0;
  for (int p : parameters)
    s.shown[p] = 1;
  return s;
}

// One selection of high-rate parameters with the results it must lead to.
struct RateCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<int> shown;
  double rate;
  // Expected frequency range, the same for the FFT and the spectrogram settings.
  int range;
  // Expected number of LPC coefficients, again the same for both analyses.
  int order;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.name;
}

class ShownParameters : public testing::TestWithParam<RateCase> {};

} // namespace

TEST_P(ShownParameters, ChooseTheSynthesisRateAndTheAnalysisRangesForIt) {
  const RateCase& c = GetParam();
  // Each case starts once from either rate, which shows that the result depends on the shown
  // parameters and not on the rate held before.
  for (const double before : {11025.0, 22050.0}) {
    MyDocument document = tableDocument(5);
    document.getChannel(kCurrentChannel).m_dSampleRate = before;
    // No case expects 1000, so the check passes only if the order is really written anew.
    document.m_analysis.m_nLPCNumberofCoefficients = 1000;

    const TableUpdate update =
        applyDisplaySettings(document, showingOfTheHighRateOnes(document, c.shown));

    const Channels& current = document.getChannel(kCurrentChannel);
    EXPECT_EQ(current.m_dSampleRate, c.rate);
    EXPECT_EQ(current.m_bIncraseSampleRate, c.rate == 22050.0 ? 1 : 0);
    const AnalysisSettings& a = document.m_analysis;
    EXPECT_EQ(std::tuple(a.m_nFFTfrequencyRange, a.m_nSpecfrequencyRange,
                         a.m_nLPCNumberofCoefficients, a.m_nSpecLPCNumberofCoefficients),
              std::tuple(c.range, c.range, c.order, c.order));
    EXPECT_TRUE(update.synthesizeNow);
  }
}

// A single high-rate parameter has the same effect as all twelve: 22050 Hz, range 11000 and order
// 26. Only when none is shown do the lower values apply.
INSTANTIATE_TEST_SUITE_P(Rates, ShownParameters,
                         testing::Values(RateCase{"OnlyB7", {kB7}, 22050.0, 11000, 26},
                                         RateCase{"OnlyF6", {kF6}, 22050.0, 11000, 26},
                                         RateCase{"AllTwelve",
                                                  {kF8, kF7, kF6, kB8, kB7, kB6, kA8F, kA7F, kA6F,
                                                   kB8F, kB7F, kB6F},
                                                  22050.0,
                                                  11000,
                                                  26},
                                         RateCase{"NoneOfTheTwelve", {}, 11025.0, 5000, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplaySettings, DefaultsShowThirtyOneParametersInWhiteRowsWithCascadeSynthesis) {
  MyDocument document = tableDocument(4);
  // Everything the defaults should restore is first moved away from them: all 48 rows shown, every
  // group red, cascade off. Otherwise the later checks could pass without the defaults having done
  // anything.
  DisplaySettings changed = DisplaySettings::of(document);
  changed.shown.fill(1);
  changed.groupColours.fill(kRed);
  changed.cascadeParallel = 0;
  applyDisplaySettings(document, changed);
  ASSERT_EQ(shownRows(document), 48);

  applyDisplaySettings(document, DisplaySettings::defaults());

  EXPECT_EQ(shownRows(document), 31);
  for (const auto& [key, frame] : keyedFrames(document))
    for (int p = 0; p < kParameterCount; ++p) {
      EXPECT_EQ(frame[p]._nsbgColor, RGBAColor::white()) << key << ' ' << p;
      // Cells carry the shown flag and the colour of their row themselves, so the flag is checked
      // in each frame and not only in the parameter definitions.
      EXPECT_EQ(frame[p]._bSelected, builtInParameters()[p].bSelected) << key << ' ' << p;
    }
  const Channels& current = document.getChannel(kCurrentChannel);
  EXPECT_EQ(current.m_bCascade_Parallel, 1);
  // Showing all 48 rows had raised the rate to 22050 Hz; with the defaults it has to come down
  // again.
  EXPECT_EQ(current.m_dSampleRate, 11025.0);
}

TEST(DisplaySettings, GroupColoursPaintTheirRowsButNeverF0) {
  MyDocument document = tableDocument(3);
  DisplaySettings s = DisplaySettings::of(document);
  s.groupColours[0] = kRed;         // group 1: av ... tl
  s.groupColours[7] = {0, 0, 1, 1}; // group 8: oq ... gain
  s.cascadeParallel = 0;

  applyDisplaySettings(document, s);

  // The header, the first frame and the last one of the three.
  for (const char* key : {"0", "10", "30"}) {
    EXPECT_EQ(cell(document, key, kF0)._nsbgColor, RGBAColor::white()) << key;
    for (int p : {kAV, kAH, kAF, kTL})
      EXPECT_EQ(cell(document, key, p)._nsbgColor, kRed) << key << ' ' << p;
    EXPECT_EQ(cell(document, key, kGAIN)._nsbgColor, (RGBAColor{0, 0, 1, 1})) << key;
    // The group of F1 was not given a new colour, so its row stays white.
    EXPECT_EQ(cell(document, key, kF1)._nsbgColor, RGBAColor::white()) << key;
  }
  // Group colours are counted from 0 in the settings but from 1 in m_bgColor: groupColours[0] is
  // m_bgColor[1].
  EXPECT_EQ(document.m_bgColor[1], kRed);
  // Reading the settings back gives exactly what was applied, the cascade switch included.
  EXPECT_EQ(DisplaySettings::of(document), s);
  const Channels& current = document.getChannel(kCurrentChannel);
  EXPECT_EQ(current.m_bCascade_Parallel, 0);
}

TEST(DisplaySettings, ApplyingThemUnchangedStillMakesTheSignalAgainAndChangesTheDocument) {
  MyDocument document = tableDocument(3);
  ASSERT_FALSE(document.isDocumentEdited());

  const TableUpdate update = applyDisplaySettings(document, DisplaySettings::of(document));

  // The whole struct is compared, so a request to close the data entry windows would fail the test
  // too.
  EXPECT_EQ(update, (TableUpdate{.view = TableUpdate::View::Columns, .synthesizeNow = true}));
  EXPECT_TRUE(document.isDocumentEdited());
  EXPECT_TRUE(frameGridHolds(document));
}

TEST(ParameterRanges, NewLimitsReachTheCellsOnlyWithTheDisplaySettingsAndClampNoValue) {
  MyDocument document = tableDocument(3);
  ParameterRanges ranges = ParameterRanges::of(document);
  // Both numbers lie above the 1000 that the cells of this row hold, so any clamping of existing
  // values would show.
  ranges.rows[kF0].minimum = 2000;
  ranges.rows[kF0].defaultValue = 2500;

  applyParameterRanges(document, ranges);

  // The range editor's OK alone: the definitions change, the cells keep the old limits.
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_Parameters[kF0].nMinValue, 2000);
  EXPECT_EQ(cell(document, "10", kF0)._nMinValue, 500);
  // The factory channel has its own definitions, untouched by the edit, and the factory ranges are
  // read from them.
  EXPECT_EQ(document.getChannel(kFactoryChannel).m_Parameters[kF0].nMinValue, 500);
  EXPECT_EQ(ParameterRanges::factory(document).rows[kF0].minimum, 500);

  applyDisplaySettings(document, DisplaySettings::of(document));

  EXPECT_EQ(cell(document, "10", kF0)._nMinValue, 2000);
  EXPECT_EQ(cell(document, "10", kF0)._nDefaultValue, 2500);
  EXPECT_EQ(cell(document, "10", kF0)._nValue, 1000); // below the new minimum, kept
  EXPECT_EQ(cell(document, "10", kF0).text, "1000");
  // Column 2 is the frame at 20 ms, since column 0 is the header. The typed 1200 is raised to the
  // new minimum of 2000.
  TypedEdit(document).setObjectValue("1200", {2, kF0});
  EXPECT_EQ(cell(document, "20", kF0)._nValue, 2000); // a typed value is clamped
}

namespace {

// What is typed into the sheet for a table of 10 ms frames, and the grid that must come out.
struct FileCase {
  const char* name;
  int oldFrames;
  const char* length; // as typed into the sheet
  // Kept as text because one case types something that is not a number.
  const char* interval;
  std::vector<int> tags; // the new frames: original time carried over, 0 for a fresh frame
  // The interval the channel must end with, which may differ from what was typed.
  int intervalMS;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class TypedFileSettings : public testing::TestWithParam<FileCase> {};

} // namespace

TEST_P(TypedFileSettings, RebuildTheTableOnTheirTimeGrid) {
  const FileCase& c = GetParam();
  MyDocument document = tableDocument(c.oldFrames, 10);
  FileSettings s = FileSettings::of(document);
  // Goes through the same text conversion as the expected values below.
  s.lengthMS = integerValueOf(c.length);
  s.intervalMS = integerValueOf(c.interval);
  // The rate, and the interpolation switch after it, are set so that the test also sees them reach
  // the channel; the anchor switch is left alone and must stay 0.
  s.sampleRate = 22050.0;
  s.interpolate = 1;

  const TableUpdate update = applyFileSettings(document, s);

  EXPECT_TRUE(update.closeDataEntryWindows);
  EXPECT_TRUE(update.synthesizeNow);
  EXPECT_THAT(frameTags(document), ElementsAreArray(c.tags));
  // The entered length is kept even where the frames do not fill it, as with 205 ms and 20 frames
  // of 10 ms, hence the rule named here.
  EXPECT_TRUE(frameGridHolds(document, LengthRule::AsEntered));
  const Channels& current = document.getChannel(kCurrentChannel);
  EXPECT_EQ(current.m_nUpdateIntervalMS, c.intervalMS);
  EXPECT_EQ(current.m_dLengthMS, integerValueOf(c.length));
  // The fraction is kept: 205 ms at 22050 Hz are 4520.25 samples.
  EXPECT_DOUBLE_EQ(current.m_dwFileLength, 22050.0 * integerValueOf(c.length) / 1000.0);
  EXPECT_EQ(current.m_bDoInterpolate, 1);
  EXPECT_EQ(current.m_bDoAnchor, 0);
  // Undo goes back to the old grid, and redo to the new one.
  document.doUndo();
  // The table's size counts the header column as well as the frames.
  EXPECT_EQ(document._dataTableDictionary.size(), static_cast<std::size_t>(c.oldFrames) + 1);
  document.doRedo();
  EXPECT_THAT(frameTags(document), ElementsAreArray(c.tags));
}

// In the first case 205 / 10 gives 20 frames and the odd 5 ms get none. In the second the frames
// at 20 and 30 ms both fall to key 20, where 30 wins; 40 and 50 fall to 40, and 100 stays at 100,
// leaving 15 of the 20 new frames fresh. In the third, 80 ms hold eight frames: five old ones and
// three fresh.
INSTANTIATE_TEST_SUITE_P(
    Sheet, TypedFileSettings,
    testing::Values(
        FileCase{"LengthNotAMultipleOfTheInterval",
                 20,
                 "205",
                 "10",
                 {10,  20,  30,  40,  50,  60,  70,  80,  90,  100,
                  110, 120, 130, 140, 150, 160, 170, 180, 190, 200},
                 10},
        // More keys than before: each old frame goes to the new one at or before its time,
        // the later one winning; the frame at 10 ms has none and is dropped.
        FileCase{"LongerFramesOverALongerLength",
                 10,
                 "400",
                 "20",
                 {30, 50, 70, 90, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                 20},
        FileCase{
            "AnIntervalThatIsNoNumberIsTen", 5, "80", "abc", {10, 20, 30, 40, 50, 0, 0, 0}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileSettings, AGridTheTableCannotTakeIsRefusedWithTheReasonAndNothingIsRebuilt) {
  // Each case is one step over a limit: a 2001 ms interval, and 262145 frames of 10 ms.
  for (const auto& [length, interval, words] :
       {std::tuple{4000, 2001, "longer than the 2000 ms a frame may last"},
        std::tuple{262145 * 10, 10, "more than the 262144 a table may hold"}}) {
    MyDocument document = tableDocument(3);
    FileSettings s = FileSettings::of(document);
    s.lengthMS = length;
    s.intervalMS = interval;
    // A change that is valid by itself, to show that a refusal applies none of the settings and
    // not just skips the rebuild.
    s.anchor = 1;
    EXPECT_THAT(s.problem(), ::testing::HasSubstr(words));
    try {
      applyFileSettings(document, s);
      ADD_FAILURE() << "no refusal of " << interval;
    } catch (const VeltranoError& error) {
      // The error carries the same words that problem() gives beforehand.
      EXPECT_EQ(error.reason, s.problem());
    }
    EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30));
    EXPECT_EQ(document.getChannel(kCurrentChannel).m_bDoAnchor, 0);
    // A refused grid leaves no undo step behind.
    EXPECT_EQ(document.canUndo(), 0);
  }
}

TEST(FileSettings, TheSheetShowsTheIntervalInUseAndTheRateAsOneOfItsTwoItems) {
  MyDocument document = tableDocument(3);
  Channels& current = document.getChannel(kCurrentChannel);
  current.m_nUpdateIntervalMS = 0;
  // Any rate other than 11025 exactly is shown as the second item, so 11025.5 reads as 22050.
  current.m_dSampleRate = 11025.5;
  const FileSettings s = FileSettings::of(document);
  EXPECT_EQ(s.intervalMS, 10);
  EXPECT_EQ(current.m_nUpdateIntervalMS, 0) << "reading the settings changes nothing";
  EXPECT_EQ(s.sampleRate, 22050.0);
  EXPECT_EQ(s.lengthMS, 30);
}

namespace {

// The image of a document with the given timing and one more difference from the built-in
// settings in each of the other parts.
std::vector<std::uint8_t> configurationWith(int lengthMS, int intervalMS) {
  MyDocument source;
  Channels& channel = source.getChannel(kCurrentChannel);
  channel.m_dLengthMS = lengthMS;
  channel.m_nUpdateIntervalMS = intervalMS;
  // Integer division, so the interval must not be 0 and should divide the length: 300 / 5 gives 60
  // columns.
  channel.m_nColumnNum = lengthMS / intervalMS;
  channel.m_Parameters[kGAIN].bSelected = 1;
  source.m_bgColor[7] = kRed; // fnz ... bnp
  source.m_analysis.m_nSpecTimeGrid = 250;
  return buildConfigurationImage(source);
}

} // namespace

TEST(LoadConfiguration, LaysTheTableOutOnTheLoadedGridAndAppliesTheLoadedRows) {
  MyDocument document = tableDocument(20, 10);
  const std::vector<std::uint8_t> image = configurationWith(300, 5);

  // The result is empty when the image is not accepted, so it has to be tested before use.
  const std::optional<TableUpdate> update = loadConfiguration(document, image);

  ASSERT_TRUE(update);
  EXPECT_TRUE(update->closeDataEntryWindows);
  EXPECT_TRUE(update->synthesizeNow);
  const Channels& current = document.getChannel(kCurrentChannel);
  EXPECT_EQ(current.m_nColumnNum, 60);
  // 300 ms in steps of 5 make 60 frames, and the header is the 61st column.
  EXPECT_EQ(document._dataTableDictionary.size(), 61);
  EXPECT_EQ(current.m_nUpdateIntervalMS, 5);
  EXPECT_TRUE(frameGridHolds(document));
  EXPECT_EQ(cell(document, "200", kTagRow)._nValue, 200); // old frames keep their times
  // The header cell shows that the loaded row settings reached the table itself, not only the
  // channel.
  EXPECT_EQ(cell(document, "0", kGAIN)._bSelected, 1);
  EXPECT_EQ(cell(document, "100", kFNZ)._nsbgColor, kRed);
  EXPECT_EQ(document.m_analysis.m_nSpecTimeGrid, 250);
  // What the document now holds is what the application's configuration is written from.
  EXPECT_EQ(buildConfigurationImage(document), image);
}

TEST(LoadConfiguration, AShortImageOrOneOfAnotherVersionChangesNothing) {
  std::vector<std::uint8_t> shortImage = configurationWith(300, 5);
  shortImage.pop_back();
  std::vector<std::uint8_t> otherVersion = configurationWith(300, 5);
  // The version is recognised from the start of the image; its length is left right, so this case
  // differs from the short one.
  otherVersion[0] = '2';
  for (const auto& image : {shortImage, otherVersion}) {
    MyDocument document = tableDocument(3);
    // An image that does not fit is reported by an empty result and not by an exception, unlike
    // one whose timing is out of range.
    EXPECT_FALSE(loadConfiguration(document, image));
    EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30));
    EXPECT_EQ(document.m_analysis.m_nSpecTimeGrid, AnalysisSettings().m_nSpecTimeGrid);
    EXPECT_FALSE(document.isDocumentEdited());
  }
}

TEST(LoadConfiguration, ChangesTheTimingOfTheSynthesisChannelsButNotOfTheModel) {
  MyDocument document = tableDocument(200, 10);
  Channels& model = document.getChannel(kModelChannel);
  // Room for 22050 float samples of 4 bytes, which at 11025 Hz are the 2000 ms set on the next
  // line.
  model.m_hData = std::make_shared<MemoryBlock>(22050 * 4);
  model.m_dLengthMS = 2000.0;
  model.m_dwFileLength = 22050.0;
  model.m_nUpdateIntervalMS = 10;
  model.m_nColumnNum = 200;

  ASSERT_TRUE(loadConfiguration(document, configurationWith(300, 5)));

  EXPECT_EQ(model.m_dLengthMS, 2000.0);
  EXPECT_EQ(model.m_nUpdateIntervalMS, 10);
  EXPECT_EQ(model.m_nColumnNum, 200);
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_dLengthMS, 300.0);
  // The previous channel follows the loaded timing along with the current one, though the model
  // keeps the timing of its own signal.
  EXPECT_EQ(document.getChannel(kPreviousChannel).m_dLengthMS, 300.0);
}

TEST(LoadConfiguration, ATimingTheTableCannotTakeIsAnErrorAndLeavesTheDocumentAsItWas) {
  std::vector<std::uint8_t> image = configurationWith(300, 5);
  // The interval is stored low byte first: 0x07D1 is 2001, one above the longest frame allowed.
  image[24] = 0xD1; // interval 2001 ms
  image[25] = 0x07;
  MyDocument document = tableDocument(3);
  EXPECT_THROW(loadConfiguration(document, image), VeltranoError);
  EXPECT_THAT(frameTags(document), ElementsAre(10, 20, 30));
  EXPECT_EQ(document.getChannel(kCurrentChannel).m_nUpdateIntervalMS, 10);
}
