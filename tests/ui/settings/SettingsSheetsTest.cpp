// The settings sheets, opened from the main window's menus and driven as a user drives them.
#include "FrameReadout.h"
#include "SessionChanges.h"
#include "SettingsFixture.h"
#include "document/ConfigurationImage.h"
#include "document/IntegerText.h"
#include "ui/common/ColorWell.h"
#include "ui/maintable/mainTable.h"
#include "ui/settings/optionFFTLPC.h"
#include "ui/settings/optionFile.h"
#include "ui/settings/optionParameterSettings.h"
#include "ui/settings/optionPitch.h"
#include "ui/settings/optionSpectrogram.h"
#include "ui/settings/optionsParameters.h"
#include "ui/settings/parametersTableView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolTip>
#include <gmock/gmock.h>

namespace {

// Looks up a sheet's controls by object name and reads the result off the main table. A failed
// lookup is recorded and returns null; type() and clickChoice() check for that, but a test that
// uses the pointer directly does not.
class Sheets : public SettingsWindow {
protected:
  QLineEdit* field(QWidget* sheet, const char* name) {
    auto* found = sheet->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QCheckBox* box(QWidget* sheet, const char* name) {
    auto* found = sheet->findChild<QCheckBox*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Each comparison adds 0 or 1, so the sum is the number of rows at the shown height; a hidden
  // row has another height.
  int shownRows() {
    int shown = 0;
    for (int row = 0; row < kParameterCount; ++row)
      shown += window->table().rowHeight(row) == mainTable::kShownRowHeight;
    return shown;
  }
  // Picks `colour` in the colour dialog the well opens, as a user does.
  void pick(ColorWell* well, const QColor& colour) {
    click(well);
    QColorDialog* dialog = waitForModal<QColorDialog>();
    ASSERT_NE(dialog, nullptr);
    // This only sets the dialog's colour; the well takes it over when OK is clicked.
    dialog->setCurrentColor(colour);
    click(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
  }
};

// A sheet as its command opens it, with the ways the user can leave it.
struct SheetCase {
  const char* command;
  // Tells whether the sheet has a button that fills in the default values.
  bool hasDefault;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by its
// command instead of dumping the bytes of the struct.
void PrintTo(const SheetCase& c, std::ostream* os) {
  *os << c.command;
}

// Runs the same test body once for each command in the instantiation below, with the window and
// helpers of Sheets.
class EverySheet : public Sheets, public testing::WithParamInterface<SheetCase> {};

} // namespace

TEST_P(EverySheet, CancelEscapeAndClosingEndIt1001AndLeaveDocumentAndConfigurationAsTheyWere) {
  // The snapshots cover three places a sheet could write to: the stored configuration, the
  // document's settings and the parameter table. They are compared after all the ways of leaving
  // have been tried.
  const std::string configuration = configurationBytes();
  ASSERT_EQ(configuration.size(), kConfigurationImageSize);
  const std::vector<std::uint8_t> before = buildConfigurationImage(doc());
  const std::string table = parameterTextOf(doc());
  session().discardChanges();

  // Each lambda has a type of its own; wrapping them in std::function gives the braced list the
  // single element type it needs.
  for (const auto& leave :
       {std::function<void(SettingsSheet*)>(
            [](SettingsSheet* sheet) { click(sheet->cancelButton()); }),
        std::function<void(SettingsSheet*)>(
            [](SettingsSheet* sheet) { QTest::keyClick(sheet, Qt::Key_Escape); }),
        std::function<void(SettingsSheet*)>([](SettingsSheet* sheet) { sheet->close(); })}) {
    // The sheets are handled through their common base class, so the body needs no knowledge of
    // the particular one.
    auto* sheet = openSheet<SettingsSheet>(GetParam().command);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->defaultButton() != nullptr, GetParam().hasDefault);
    // Filling in the defaults first gives the sheet contents that leaving it must throw away.
    if (sheet->defaultButton()) click(sheet->defaultButton());
    // A new spy for each sheet, connected before it is left; the count of 1 also shows that
    // finished is not emitted twice.
    QSignalSpy finished(sheet, &QDialog::finished);
    leave(sheet);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.front().front().toInt(), SettingsSheet::kCancel);
  }
  EXPECT_EQ(buildConfigurationImage(doc()), before);
  session().discardChanges();
  EXPECT_TRUE(parameterTextOf(doc()) == table);
  EXPECT_TRUE(configurationBytes() == configuration);
}

// The first two commands open the same kind of sheet, once from the options and once for editing
// rows. The file sheet is the one without a default button.
INSTANTIATE_TEST_SUITE_P(
    Commands, EverySheet,
    testing::Values(SheetCase{"_optionsParameters:", true}, SheetCase{"_editRows:", true},
                    SheetCase{"_optionsFile:", false}, SheetCase{"_optionsFFTLPC:", true},
                    SheetCase{"_optionsSpectrogram:", true}, SheetCase{"_optionsPitch:", true}));

TEST_F(Sheets, DisplayDefaultThenOkShowsThirtyOneParametersInWhiteAndWritesTheConfiguration) {
  auto* sheet = openSheet<optionsParameters>("_optionsParameters:");
  ASSERT_NE(sheet, nullptr);
  // These three are hidden at first, so ticking them makes 31 + 3 = 34 shown rows. B7 among them
  // also raises the sample rate to 22050.
  for (const char* name : {"_gain", "_oq", "_b7"})
    clickChoice(box(sheet, name));
  // Well 0 colours the group that AV belongs to. F0 is in neither of the two changed groups and
  // stays white.
  pick(sheet->_colorSet[0], Qt::red);
  pick(sheet->_colorSet[7], Qt::blue);
  clickChoice(sheet->_methodGroup->button(0));
  click(sheet->okButton());
  ASSERT_TRUE(synthesized());
  EXPECT_EQ(shownRows(), 34);
  EXPECT_EQ(doc().getChannel(kCurrentChannel).m_dSampleRate, 22050.0);
  // This reference is used again after the second OK, so the table must keep the same model object
  // through both changes.
  const QAbstractItemModel& model = *window->table().model();
  EXPECT_EQ(model.data(model.index(kAV, 3), Qt::BackgroundRole).value<QBrush>().color(), Qt::red);
  EXPECT_EQ(model.data(model.index(kF0, 3), Qt::BackgroundRole).value<QBrush>().color(), Qt::white);
  // The temporary image lives until the end of the full expression, long enough for the string to
  // copy its bytes.
  EXPECT_EQ(configurationBytes(),
            std::string(reinterpret_cast<const char*>(buildConfigurationImage(doc()).data()),
                        kConfigurationImageSize));

  // Opened again, the sheet must show what was stored, before the defaults replace it.
  sheet = openSheet<optionsParameters>("_optionsParameters:");
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(box(sheet, "_gain")->isChecked());
  EXPECT_EQ(sheet->_colorSet[0]->color(), (RGBAColor{1, 0, 0, 1}));
  // The default button changes only the sheet's controls; the OK after it carries them into the
  // document.
  click(sheet->defaultButton());
  click(sheet->okButton());
  ASSERT_TRUE(synthesized());

  EXPECT_EQ(shownRows(), 31);
  // Samples the name column, the first frame and the last frame in each row, hidden rows included.
  for (int row = 0; row < kParameterCount; ++row)
    for (int column : {0, 1, 20})
      EXPECT_EQ(model.data(model.index(row, column), Qt::BackgroundRole).value<QBrush>().color(),
                Qt::white)
          << row << ' ' << column;
  // With B7 hidden again the rate falls back to 11025.
  EXPECT_EQ(doc().getChannel(kCurrentChannel).m_dSampleRate, 11025.0);
  EXPECT_EQ(doc().getChannel(kCurrentChannel).m_bCascade_Parallel, 1);
  EXPECT_EQ(doc().m_analysis.m_nSpecLPCNumberofCoefficients, 14);
  // A document read from the application's configuration file shows that the defaults reached the
  // disk and not just the open document.
  MyDocument next(applicationConfigurationPath(), MissingConfiguration::LeaveAlone);
  EXPECT_EQ(next.getChannel(kCurrentChannel).m_Parameters[kGAIN].bSelected, 0);
  EXPECT_EQ(next.m_bgColor[1], RGBAColor::white());
}

TEST_F(Sheets, ShowingOnlyB7SynthesizesAt22050WithRangesAndOrdersForIt) {
  auto* sheet = openSheet<optionsParameters>("_optionsParameters:");
  ASSERT_NE(sheet, nullptr);
  clickChoice(box(sheet, "_b7"));
  click(sheet->okButton());
  ASSERT_TRUE(synthesized());
  // Both references stay in use after the second OK below, which therefore has to change the
  // document's settings in place.
  const Channels& current = doc().getChannel(kCurrentChannel);
  EXPECT_EQ(current.m_dSampleRate, 22050.0);
  // 22050 samples a second for 200 ms make 4410.
  EXPECT_EQ(current.m_dwFileLength, 4410.0);
  const AnalysisSettings& a = doc().m_analysis;
  // Comparing tuples checks the four settings at once and prints them together on a failure.
  EXPECT_EQ(std::tuple(a.m_nFFTfrequencyRange, a.m_nSpecfrequencyRange,
                       a.m_nLPCNumberofCoefficients, a.m_nSpecLPCNumberofCoefficients),
            std::tuple(11000, 11000, 26, 26));

  // The other command opens the same sheet. B7 is ticked by now, so this click clears it, and the
  // rate, ranges and orders must all return to their former values.
  sheet = openSheet<optionsParameters>("_editRows:");
  ASSERT_NE(sheet, nullptr);
  clickChoice(box(sheet, "_b7"));
  click(sheet->okButton());
  ASSERT_TRUE(synthesized());
  EXPECT_EQ(current.m_dSampleRate, 11025.0);
  EXPECT_EQ(std::tuple(a.m_nFFTfrequencyRange, a.m_nSpecfrequencyRange,
                       a.m_nLPCNumberofCoefficients, a.m_nSpecLPCNumberofCoefficients),
            std::tuple(5000, 5000, 14, 14));
}

TEST_F(Sheets,
       TheRangeEditorListsEveryParameterAndItsOkChangesTheLimitsEvenWhenTheSheetIsCancelled) {
  auto* sheet = openSheet<optionsParameters>("_optionsParameters:");
  ASSERT_NE(sheet, nullptr);
  // The editor is a modal window on top of the sheet, so both are open until the editor is
  // confirmed.
  click(sheet->m_parametersButton);
  auto* editor = waitForModal<optionParameterSettings>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
  EXPECT_EQ(editor->parentWidget(), sheet);
  parametersTableView* table = editor->mTableView;
  const QAbstractItemModel& model = *table->model();
  ASSERT_EQ(model.rowCount(), kParameterCount);
  EXPECT_EQ(table->rowHeight(kGAIN), 14);
  EXPECT_EQ(table->columnWidth(4), 400);
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(),
              QStringList({"param", "Min", "Max", "Default", "Description"})[c]);
  EXPECT_EQ(model.data(model.index(kF0, 1)).toString(), "500");

  // The description's tool tip is the definition text.
  const QRect description = table->visualRect(model.index(kAV, 4));
  // A tool tip normally appears after the mouse has rested for a while. Sending the event directly
  // avoids that wait; it goes to the viewport because the item view handles its tool tips there.
  QHelpEvent tip(QEvent::ToolTip, description.center(),
                 table->viewport()->mapToGlobal(description.center()));
  QApplication::sendEvent(table->viewport(), &tip);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), builtInParameters()[kAV].strDefinition);

  // Typing a minimum above the maximum is accepted; text that is no number is 0.
  auto typeCell = [&](int row, int column, const QString& text) {
    const QPoint centre = table->visualRect(model.index(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    QPointer<QWidget> editorField = QApplication::focusWidget();
    QTest::keyClick(editorField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editorField, text);
    QTest::keyClick(editorField, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editorField.isNull(); }, 2000));
  };
  typeCell(kF0, 1, "6000");
  typeCell(kF1, 3, "abc");
  EXPECT_EQ(model.data(model.index(kF0, 1)).toString(), "6000");
  // save() gives the values as the editor holds them, before anything is confirmed.
  EXPECT_EQ(editor->save().rows[kF1].defaultValue, 0);

  click(editor->defaultButton()); // Reset: the factory values
  EXPECT_EQ(model.data(model.index(kF0, 1)).toString(), "500");
  // Typed after the reset, so 700 and not the earlier 6000 is what OK hands over.
  typeCell(kF0, 1, "700");
  click(editor->okButton());
  // The editor's OK writes to the document at once, while the sheet below it is still open.
  EXPECT_EQ(doc().getChannel(kCurrentChannel).m_Parameters[kF0].nMinValue, 700);

  click(sheet->cancelButton());
  // The frames already in the table carry a minimum of their own, which stays at 500, and the
  // factory channel is not touched either.
  EXPECT_EQ(frameAt(doc(), "10")[kF0]._nMinValue, 500);
  EXPECT_EQ(doc().getChannel(kFactoryChannel).m_Parameters[kF0].nMinValue, 500);
}

TEST_F(Sheets, TheWindowLengthPopUpShowsTheLengthInUseAndOkKeepsIt) {
  // The built-in settings analyse 64 points, though their item index is that of 128.
  ASSERT_EQ(doc().m_analysis.m_nSpecWindowLength, 64);
  // The items start at 32 points and double, so index 2 stands for 128 and index 1 for 64.
  ASSERT_EQ(doc().m_analysis.m_nSpecWindowLengthSelector, 2);
  auto* sheet = openSheet<optionSpectrogram>("_optionsSpectrogram:");
  ASSERT_NE(sheet, nullptr);
  // The sheet goes by the length and not by the stored index. The frequency is the sample rate
  // divided by the length: 11025 / 64 is about 172.
  EXPECT_EQ(sheet->_popupWindowLength->currentText(), " 172 Hz (64 pts)");
  click(sheet->okButton());
  EXPECT_EQ(doc().m_analysis.m_nSpecWindowLength, 64);
  // OK brings the index into line with the length.
  EXPECT_EQ(doc().m_analysis.m_nSpecWindowLengthSelector, 1);

  // A length that is no item's, from a file, shows the stored item.
  changeDocument(session(), [&](MyDocument& d) { d.m_analysis.m_nFFTWindowLength = 1000; });
  // The list has 9 items, so index 12 lies past its end and the last one, 8, is shown instead. OK
  // then stores that item's 8192 points in place of the 1000.
  changeDocument(session(), [&](MyDocument& d) { d.m_analysis.m_nFFTWindowLengthSelector = 12; });
  auto* fft = openSheet<optionFFTLPC>("_optionsFFTLPC:");
  ASSERT_NE(fft, nullptr);
  EXPECT_EQ(fft->_popupWindowLength->currentIndex(), 8);
  click(fft->okButton());
  EXPECT_EQ(doc().m_analysis.m_nFFTWindowLength, 8192);
}

TEST_F(Sheets, SpectrogramOrdersAreStoredEvenAndCappedAndPreEmphasisInSinglePrecision) {
  // Odd orders move to the even number nearer zero, so 15 gives 14 and -3 gives -2. Large ones
  // stop at 400, but negative ones are not raised to 0.
  for (const auto& [typed, stored] :
       {std::pair{"15", 14}, std::pair{"1001", 400}, std::pair{"-3", -2}}) {
    auto* sheet = openSheet<optionSpectrogram>("_optionsSpectrogram:");
    ASSERT_NE(sheet, nullptr);
    type(field(sheet, "m_nSpecLPCNumberofCoefficients"), typed);
    type(field(sheet, "m_dPreEmphasis"), "0.985");
    click(sheet->okButton());
    EXPECT_EQ(doc().m_analysis.m_nSpecLPCNumberofCoefficients, stored) << typed;
  }
  // The value passes through a float, and 0.985f widened to double is not the double 0.985, so the
  // expectation takes the same route.
  EXPECT_EQ(doc().m_analysis.m_dPreEmphasis, static_cast<double>(0.985f));
  // The last round's order must be in the application's file as well.
  EXPECT_EQ(MyDocument(applicationConfigurationPath(), MissingConfiguration::LeaveAlone)
                .m_analysis.m_nSpecLPCNumberofCoefficients,
            -2);

  auto* sheet = openSheet<optionSpectrogram>("_optionsSpectrogram:");
  ASSERT_NE(sheet, nullptr);
  // The field shows two decimals. 0.985f is slightly more than 0.985, so it rounds up to 0.99.
  EXPECT_EQ(field(sheet, "m_dPreEmphasis")->text(), "0.99");
  EXPECT_EQ(field(sheet, "m_nSpecLPCNumberofCoefficients")->text(), "-2");
  EXPECT_EQ(sheet->_popupWindowLength->count(), 9);
  EXPECT_EQ(sheet->_note->text(),
            "Note\nA value of 0 will make the time grid adjust automatically to the zoomed "
            "window.\nGrid is always displayed on the main screen but follows the selection for "
            "the print and pict.");
  // The defaults appear in the fields, but since the sheet is then cancelled the document keeps
  // its -2.
  click(sheet->defaultButton());
  EXPECT_EQ(field(sheet, "m_dPreEmphasis")->text(), "0.98");
  EXPECT_EQ(field(sheet, "m_nSpecLPCNumberofCoefficients")->text(), "14");
  EXPECT_EQ(field(sheet, "m_nSpecTimeGrid")->text(), "500");
  EXPECT_EQ(sheet->_popupWindowLength->currentIndex(), 2);
  click(sheet->cancelButton());
  EXPECT_EQ(doc().m_analysis.m_nSpecLPCNumberofCoefficients, -2);
}

TEST_F(Sheets, TheFFTLPCWindowLengthPopUpSetsTheAppliedWindowAndTheOrderIsKeptAsTyped) {
  auto* sheet = openSheet<optionFFTLPC>("_optionsFFTLPC:");
  ASSERT_NE(sheet, nullptr);
  QComboBox* popUp = sheet->_popupWindowLength;
  ASSERT_EQ(popUp->count(), 9);
  EXPECT_EQ(popUp->itemText(0), " 344 Hz (32 pts)");
  EXPECT_EQ(popUp->itemText(8), " 1 Hz (8192 pts)");
  // Index 3 is 256 points, and 256 / 11025 s is 23.2 ms, shown as 23.
  EXPECT_EQ(popUp->currentIndex(), 3);
  EXPECT_EQ(sheet->m_nFFTAppliedWindowLength->text(), "23");

  popUp->setFocus();
  // Real key presses select the item as a user would, so the sheet has to react by updating the
  // applied length. Two steps lead from index 3 to 5, which is 1024 points or 92.9 ms; the
  // fraction is cut off, giving 92.
  QTest::keyClick(popUp, Qt::Key_Down);
  QTest::keyClick(popUp, Qt::Key_Down);
  EXPECT_EQ(popUp->currentIndex(), 5);
  EXPECT_EQ(sheet->m_nFFTAppliedWindowLength->text(), "92");
  // The spectrogram sheet would cap this order at 400; here 1000 is stored unchanged.
  type(field(sheet, "m_nLPCNumberofCoefficients"), "1000");
  auto* relative = sheet->findChild<QButtonGroup*>("m_displayType")->button(0);
  clickChoice(relative);
  // The box starts ticked, so the click clears it and the setting ends at 0.
  clickChoice(box(sheet, "_drawLPC"));
  click(sheet->okButton());

  const AnalysisSettings& a = doc().m_analysis;
  EXPECT_EQ(a.m_nFFTWindowLength, 1024);
  EXPECT_EQ(a.m_nFFTWindowLengthSelector, 5);
  EXPECT_EQ(a.m_nFFTAppliedWindowLength, 92);
  EXPECT_EQ(a.m_nLPCNumberofCoefficients, 1000);
  EXPECT_EQ(a.m_bFFTAbsolute, 0);
  EXPECT_EQ(a.m_bFFTDrawLPC, 0);
}

TEST_F(Sheets, PitchBandsAreKeptAsTypedEachInItsOwnSetting) {
  auto* sheet = openSheet<optionPitch>("_optionsPitch:");
  ASSERT_NE(sheet, nullptr);
  // The four limits all differ, so two fields stored in each other's place would show up. The 0
  // must also survive as a value and not be taken for an empty field.
  type(field(sheet, "_CalculationLow"), "60");
  type(field(sheet, "_CalculationHigh"), "400");
  type(field(sheet, "_DisplayLow"), "0");
  type(field(sheet, "_DisplayHigh"), "300");
  // As with other durations, the unit is dropped and 40 is stored.
  type(field(sheet, "_WindowLength"), "40ms");
  click(sheet->okButton());
  const AnalysisSettings& a = doc().m_analysis;
  EXPECT_EQ(std::tuple(a.m_dCalculationLow, a.m_dCalculationHigh, a.m_nPitchDisplayLow,
                       a.m_nPitchDisplayHigh),
            std::tuple(60, 400, 0, 300));
  EXPECT_EQ(a.m_dPitchWindowLength, 40.0);

  sheet = openSheet<optionPitch>("_optionsPitch:");
  ASSERT_NE(sheet, nullptr);
  // The defaults fill the sheet only; after Cancel the document still has the 0 stored above, not
  // 50.
  click(sheet->defaultButton());
  EXPECT_EQ(field(sheet, "_DisplayLow")->text(), "50");
  EXPECT_EQ(field(sheet, "_Threshold")->text(), "1");
  EXPECT_TRUE(box(sheet, "_drawTimeGrid")->isChecked());
  click(sheet->cancelButton());
  EXPECT_EQ(doc().m_analysis.m_nPitchDisplayLow, 0);
}

TEST_F(Sheets, FileSettingsRebuildTheTableOnTheTypedGrid) {
  auto* sheet = openSheet<optionFile>("_optionsFile:");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->_popupSR->currentText(), "11025");
  EXPECT_EQ(sheet->m_nFileLength->text(), "200");
  EXPECT_EQ(sheet->m_nInterval->text(), "10");
  // 205 ms hold 20 whole frames of 10 ms. The remaining 5 ms add no column, yet the length is kept
  // as typed.
  type(sheet->m_nFileLength, "205");
  clickChoice(sheet->findChild<QButtonGroup*>("_anchorGroup")->button(1));
  click(sheet->okButton());
  ASSERT_TRUE(synthesized());

  const Channels& current = doc().getChannel(kCurrentChannel);
  EXPECT_EQ(current.m_nColumnNum, 20);
  EXPECT_EQ(current.m_dLengthMS, 205.0);
  EXPECT_EQ(current.m_bDoAnchor, 1);
  EXPECT_EQ(window->table().model()->columnCount(), 21);
  EXPECT_EQ(MyDocument(applicationConfigurationPath(), MissingConfiguration::LeaveAlone)
                .getChannel(kCurrentChannel)
                .m_dLengthMS,
            205.0);

  sheet = openSheet<optionFile>("_optionsFile:");
  ASSERT_NE(sheet, nullptr);
  // Text that is no number must not end up as an interval of 0: the document comes out with 10 ms
  // and its 20 columns.
  type(sheet->m_nInterval, "abc");
  click(sheet->okButton());
  ASSERT_TRUE(synthesized());
  EXPECT_EQ(current.m_nUpdateIntervalMS, 10);
  EXPECT_EQ(current.m_nColumnNum, 20);
}

TEST_F(Sheets, AShorterIntervalGivesTheNewFramesTheValuesOfTheFrameBefore) {
  changeDocument(session(), [](MyDocument& d) {
    // The first part of the address is the column, so 1 is the frame at 10 ms.
    d._dataTableDictionary.setValue({1, kF1}, 700); // the frame at 10 ms
    d._dataTableDictionary.setValue({2, kF1}, 800); // at 20 ms
  });
  auto* sheet = openSheet<optionFile>("_optionsFile:");
  ASSERT_NE(sheet, nullptr);
  type(sheet->m_nInterval, "5");
  click(sheet->okButton());
  ASSERT_TRUE(synthesized());

  // 200 ms in steps of 5 ms make 40 frames.
  ASSERT_EQ(doc().getChannel(kCurrentChannel).m_nColumnNum, 40);
  // The frame at 15 ms copies the one at 10 ms and the frame at 25 ms the one at 20 ms. Nothing
  // comes before the frame at 5 ms, so it takes the value of the first old frame, 700.
  for (const auto& [key, f1] : {std::pair{"5", 700}, std::pair{"10", 700}, std::pair{"15", 700},
                                std::pair{"20", 800}, std::pair{"25", 800}})
    EXPECT_EQ(frameAt(doc(), key)[kF1]._nValue, f1) << key;
}

TEST_F(Sheets, FileSettingsRefuseAGridTheTableCannotTakeAndStayOpen) {
  const std::string table = parameterTextOf(doc());
  auto* sheet = openSheet<optionFile>("_optionsFile:");
  ASSERT_NE(sheet, nullptr);
  // The first pair breaks the limit on a frame's duration by 1 ms. The second breaks the limit on
  // the number of frames by one: 2621450 / 10 = 262145.
  for (const auto& [length, interval, words] :
       {std::tuple{"4000", "2001", "longer than the 2000 ms a frame may last"},
        std::tuple{"2621450", "10", "more than the 262144 a table may hold"}}) {
    type(sheet->m_nFileLength, length);
    type(sheet->m_nInterval, interval);
    // The same sheet serves both rounds, so a new spy counts from zero each time.
    QSignalSpy finished(sheet, &QDialog::finished);
    click(sheet->okButton());
    // The alert has to be dismissed before the sheet beneath it can be used again.
    EXPECT_THAT(dismissAlert(), ::testing::HasSubstr(words));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(sheet->isVisible());
  }
  click(sheet->cancelButton());
  // Neither refused grid may have touched the table, and a cancelled sheet leaves the 20 columns
  // as they were.
  EXPECT_TRUE(parameterTextOf(doc()) == table);
  EXPECT_EQ(doc().getChannel(kCurrentChannel).m_nColumnNum, 20);
}
