/*
 * Joins the choosers and colour wells of a data-entry window to its three drawing views. A choice
 * is looked up in a table that names the track each view makes active, so one choice sets all
 * three together. Colours go to the F0 or formant view by well number, and the base window
 * supplies the session, board and layout boxes.
 */
#include "dataentryGraphicalController.h"

#include "viewF0.h"
#include "viewFormants.h"
#include "viewOthers.h"

#include <array>
#include <string_view>

namespace {

// What each chooser makes each view draw; a name a view does not know leaves it nothing.
struct ChooserEntry {
  std::string_view f0View;
  std::string_view formantView;
  std::string_view amplitudeView;
};

// Indexed by the chooser's numeric value, so the rows must keep that order. The last seven rows
// pass empty names to two views, so a stroke there draws nothing: row 1 activates "a1f" along with
// "f1", row 8 activates "a1f" alone.
constexpr std::array<ChooserEntry, kChooserCount> kChooserEntries{{
    {"f0", "f0", "f0"},
    {"f1", "f1", "a1f"},
    {"f2", "f2", "a2f"},
    {"f3", "f3", "a3f"},
    {"f4", "f4", "a4f"},
    {"f5", "f5", "a5f"},
    {"", "", "av"},
    {"", "", "apv"},
    {"", "", "a1f"},
    {"", "", "a2f"},
    {"", "", "a3f"},
    {"", "", "a4f"},
    {"", "", "a5f"},
}};

// The window's title is this followed by the document's name.
constexpr const char* kTitlePrefix = "data entry:: ";

} // namespace

dataentryGraphicalController* dataentryGraphicalController::open(DocumentSession& session) {
  return openDataEntryWindow<dataentryGraphicalController>(session);
}

// The views take the session from the base because the parameter has been moved from by then. The
// board is their parent and deletes them.
dataentryGraphicalController::dataentryGraphicalController(std::shared_ptr<DocumentSession> session,
                                                           QWidget* parent)
    : DataEntryWindowBase(std::move(session), QString::fromLatin1(kTitlePrefix), parent),
      m_viewF0(new viewF0(sharedSession(), &board())),
      m_viewFormants(new viewFormants(sharedSession(), &board())),
      m_viewOthers(new viewOthers(sharedSession(), &board())) {
  m_viewF0->setObjectName(QStringLiteral("_viewF0"));
  m_viewFormants->setObjectName(QStringLiteral("_viewFormants"));
  m_viewOthers->setObjectName(QStringLiteral("_viewOthers"));
  setViews({m_viewF0, m_viewFormants, m_viewOthers});
  // Needs the views built, since it calls each of them.
  choose(Chooser::F0);
}

dataentryGraphicalController::~dataentryGraphicalController() = default;

void dataentryGraphicalController::choose(Chooser chooser) {
  const ChooserEntry& entry = kChooserEntries[static_cast<int>(chooser)];
  light({chooser});
  m_viewF0->activeParameter(entry.f0View);
  m_viewFormants->activeParameter(entry.formantView);
  m_viewOthers->activeParameter(entry.amplitudeView);
}

void dataentryGraphicalController::chooseColor(int entry, const RGBAColor& color) {
  if (entry < 0 || entry >= kColorWellCount) return;
  showColor(entry, color);
  // Well 0 is the F0 view's; the others shift down by one, so well 3 sets formant colour 2.
  if (entry == 0)
    m_viewF0->setColor(color);
  else
    m_viewFormants->setColor(color, entry - 1);
}

void dataentryGraphicalController::placeViews(int width, int frameHeight) {
  place(*m_viewF0, viewBox(DrawingViewRow::F0, width, frameHeight));
  place(*m_viewFormants, viewBox(DrawingViewRow::Formants, width, frameHeight));
  place(*m_viewOthers, viewBox(DrawingViewRow::Amplitudes, width, frameHeight));
}
