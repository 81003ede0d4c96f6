/*
 * Builds the tracing window and carries control between its three views, which share one set of
 * traced cells. A chooser is looked up in a table that names what each view traces. During a
 * formant stroke the spectrogram view signals the amplitude it reads to the amplitude view. The
 * pitch and amplitude views are set up in the constructor, but the spectrogram's first analysis
 * has to wait for the layout, because it is made for the view's pixel size. Entering all data
 * needs finished results from both analyses, and afterwards each view is told which frames were
 * written.
 */
#include "dataentryTraceContoller.h"

#include "GridDataOption.h"
#include "TracedCells.h"
#include "table/EnterAllData.h"
#include "ui/common/Alerts.h"
#include "viewAmplitudes.h"
#include "viewPitch.h"
#include "viewSpectrogram.h"

#include <QCheckBox>
#include <QPushButton>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace {

// What each chooser lights besides itself and makes each view trace; a name a view does not
// know leaves it nothing.
struct ChooserEntry {
  // The second button to switch on: the amplitude that goes with a formant. F0 and the plain
  // amplitudes have none.
  std::optional<Chooser> alsoLit;
  std::string_view pitchView;
  std::string_view spectrogramView;
  std::string_view amplitudeView;
};

// Indexed by the chooser's numeric value, so the rows must stay in the order of the enumeration.
// The second row, for instance, lights A1F as well, traces f1 over the spectrogram and makes a1f
// drawable in the amplitude view, while the ninth leaves the spectrogram view nothing and traces
// a1f alone.
constexpr std::array<ChooserEntry, kChooserCount> kChooserEntries{{
    {std::nullopt, "f0", "", ""},
    {Chooser::A1F, "", "f1", "a1f"},
    {Chooser::A2F, "", "f2", "a2f"},
    {Chooser::A3F, "", "f3", "a3f"},
    {Chooser::A4F, "", "f4", "a4f"},
    {Chooser::A5F, "", "f5", "a5f"},
    {std::nullopt, "", "", "av"},
    {std::nullopt, "", "", "apv"},
    {std::nullopt, "", "", "a1f"},
    {std::nullopt, "", "", "a2f"},
    {std::nullopt, "", "", "a3f"},
    {std::nullopt, "", "", "a4f"},
    {std::nullopt, "", "", "a5f"},
}};

// The window's title is this followed by the document's name.
constexpr const char* kTitlePrefix = "data entry by tracing over a model:: ";

const QString kEnterErrorTitle = QStringLiteral("Error in entering data values");

} // namespace

dataentryTraceContoller* dataentryTraceContoller::open(DocumentSession& session) {
  return openDataEntryWindow<dataentryTraceContoller>(session);
}

// The traced cells are declared before the views and so exist when each view takes its share of
// them. The views and both controls are children of the board, which deletes them.
dataentryTraceContoller::dataentryTraceContoller(std::shared_ptr<DocumentSession> session,
                                                 QWidget* parent)
    : DataEntryWindowBase(std::move(session), QString::fromLatin1(kTitlePrefix), parent),
      m_traced(std::make_shared<TracedCells>()),
      _viewPitch(new viewPitch(sharedSession(), m_traced, &board())),
      _viewSpectrogram(new viewSpectrogram(sharedSession(), m_traced, &board())),
      _viewAmplitudes(new viewAmplitudes(sharedSession(), m_traced, &board())),
      _EnterAllData(new QPushButton(tr("Enter All"), &board())),
      _ViewOldData(new QCheckBox(tr("Old Data"), &board())) {
  _viewPitch->setObjectName(QStringLiteral("_viewPitch"));
  _viewSpectrogram->setObjectName(QStringLiteral("_viewSpectrogram"));
  _viewAmplitudes->setObjectName(QStringLiteral("_viewAmplitudes"));
  setViews({_viewPitch, _viewSpectrogram, _viewAmplitudes});
  _EnterAllData->setObjectName(QStringLiteral("_EnterAllData"));
  _EnterAllData->setToolTip(tr("Enter the model's pitch, formants and formant amplitudes"));
  _ViewOldData->setObjectName(QStringLiteral("_ViewOldData"));
  _ViewOldData->setToolTip(
      tr("Show all of the table's values; off: only those traced or entered here"));

  connect(_EnterAllData, &QPushButton::clicked, this, &dataentryTraceContoller::actionEnterAllData);
  // Qt emits clicked for the user's clicks but not for setChecked, so setting the box's first
  // state below neither clears the traced cells nor writes the configuration file.
  connect(_ViewOldData, &QCheckBox::clicked, this, &dataentryTraceContoller::actionViewOldData);
  connect(_viewSpectrogram, &viewSpectrogram::amplitudeTraced, _viewAmplitudes,
          &viewAmplitudes::remoteTraceValue);
  // The parameter `session` hides the method of that name and has been moved from by now, hence
  // `this->session()` here and below.
  connect(&this->session(), &DocumentSession::tableRebuilt, this,
          &dataentryTraceContoller::setupViews);

  choose(Chooser::F0);
  const bool viewOldData = this->session().document()._bShowGridData != 0;
  _ViewOldData->setChecked(viewOldData);
  for (ModelTracingView* view :
       std::initializer_list<ModelTracingView*>{_viewPitch, _viewSpectrogram, _viewAmplitudes})
    view->set_bViewGridData(viewOldData);
  // The spectrogram's run starts once the layout has given the view its size.
  _viewPitch->setup();
  _viewAmplitudes->setup();
}

dataentryTraceContoller::~dataentryTraceContoller() = default;

// An empty name is passed on as well as a real one, since that is what makes a view drop the
// parameter it traced before.
void dataentryTraceContoller::choose(Chooser chooser) {
  const ChooserEntry& entry = kChooserEntries[static_cast<int>(chooser)];
  if (entry.alsoLit)
    light({chooser, *entry.alsoLit});
  else
    light({chooser});
  _viewPitch->activeParameter(entry.pitchView);
  _viewSpectrogram->activeParameter(entry.spectrogramView);
  _viewAmplitudes->activeParameter(entry.amplitudeView);
}

// Entry 0 is the pitch view's; a later entry colours a formant and its amplitude alike. Entry 3
// becomes index 2, F3 and A3F, and the views add the 1 again to reach tracing colour 3.
void dataentryTraceContoller::chooseColor(int entry, const RGBAColor& color) {
  if (entry < 0 || entry >= kColorWellCount) return;
  showColor(entry, color);
  if (entry == 0) {
    _viewPitch->setColor(color);
    return;
  }
  _viewSpectrogram->setColor(color, entry - 1);
  _viewAmplitudes->setColor(color, entry - 1);
}

// The views must have their new boxes before the sizes are compared. Without an earlier run this
// starts the first one; a size other than the run's begins or prolongs a resize. The resize test
// also covers a view dragged from 600 to 700 pixels and back: its size matches the run again, but
// the wait was stopped and only the end of the resize starts it anew.
void dataentryTraceContoller::placeViews(int width, int frameHeight) {
  place(*_viewPitch, viewBox(DrawingViewRow::F0, width, frameHeight));
  place(*_viewSpectrogram, viewBox(DrawingViewRow::Formants, width, frameHeight));
  place(*_viewAmplitudes, viewBox(DrawingViewRow::Amplitudes, width, frameHeight));
  place(*_EnterAllData, enterAllDataBox(frameHeight));
  place(*_ViewOldData, viewOldDataBox(frameHeight));
  const std::optional<QSize>& computed = _viewSpectrogram->runSize();
  if (!computed) {
    _viewSpectrogram->setup();
  } else if (*computed != _viewSpectrogram->size() || _viewSpectrogram->inLiveResize()) {
    _viewSpectrogram->viewWillStartLiveResize();
  }
}

// The spectrogram view gets `setupAfterUndo`, which only repaints, because its `setup` would start
// another analysis.
void dataentryTraceContoller::setupViews() {
  _viewPitch->setup();
  _viewSpectrogram->setupAfterUndo();
  _viewAmplitudes->setup();
}

void dataentryTraceContoller::actionEnterAllData() {
  const TraceSpectrogram* run = _viewSpectrogram->completedRun();
  // This copy keeps the track alive while entering. It is null only until the first track arrives:
  // a failed pitch analysis leaves an empty track, which passes the test below.
  const std::shared_ptr<const PitchTrack> pitch = _viewPitch->track();
  if (!run || !run->model.hasFormantTracks() || !pitch) {
    showEnterRefusal();
    return;
  }
  // The run stays the view's while entering: nothing here lets another arrive.
  const EnteredData entered = session().enterAllData(*pitch, run->model);
  // What was entered before a failure stays; the undo step recorded first undoes it all.
  _viewPitch->showEntered(entered.pitchFrames);
  _viewSpectrogram->showEntered(entered.formantFrames);
  _viewAmplitudes->showEntered(entered.amplitudeFrames);
  if (entered.failure)
    showAlertSheet(this, kEnterErrorTitle, QString::fromStdString(entered.failure->reason),
                   QStringLiteral("Close"));
}

// The running analyses are tested first, because a failure stays recorded until a later run
// succeeds and could belong to an earlier size.
void dataentryTraceContoller::showEnterRefusal() {
  // A resize in progress holds back the run of the new size.
  if (_viewSpectrogram->isComputing() || _viewSpectrogram->inLiveResize() ||
      _viewPitch->isComputing()) {
    showAlertSheet(this, tr("The model is still being analysed"),
                   tr("Enter all data again when its spectrogram is shown."), QStringLiteral("OK"));
  } else if (const std::optional<VeltranoError>& failure = _viewSpectrogram->failure()) {
    showAlertSheet(this, kEnterErrorTitle, QString::fromStdString(failure->reason),
                   QStringLiteral("Close"));
  } else {
    showAlertSheet(this, QString::fromLatin1(kFormantTrackingOffTitle),
                   QString::fromLatin1(kFormantTrackingOffMessage), QStringLiteral("OK"));
  }
}

// The cells are cleared once for all three views, as they share them, so switching old data off
// starts with none of the earlier traces. The spectrogram view is only repainted, as its picture
// does not depend on the mode.
void dataentryTraceContoller::actionViewOldData(bool viewOldData) {
  session().setShowGridData(viewOldData);
  const MyDocument& document = session().document();
  m_traced->clear();
  for (ModelTracingView* view :
       std::initializer_list<ModelTracingView*>{_viewPitch, _viewSpectrogram, _viewAmplitudes})
    view->set_bViewGridData(viewOldData);
  _viewPitch->setup();
  _viewSpectrogram->changeViewMode();
  _viewAmplitudes->setup();
  // A missing or foreign file keeps what it holds; the mode has changed all the same.
  if (!document.configurationFile.empty())
    storeShowGridData(document.configurationFile, document._bShowGridData);
}
