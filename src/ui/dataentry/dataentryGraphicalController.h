#pragma once

#include "DataEntryLayout.h"
#include "document/Colors.h"

#include <QMainWindow>
#include <array>
#include <memory>

class ColorWell;
class DocumentSession;
class QAbstractButton;
class QButtonGroup;
class viewF0;
class viewFormants;
class viewOthers;

// The graphical data-entry window of one document: the F0, formant and amplitude drawing views
// stacked on one time axis, thirteen toggle buttons choosing what the mouse draws (exactly one
// is on), and six colour wells for the F0 and formant tracks. Its menus carry the document's
// undo, redo and play commands. A document has at most one such window; it closes when the
// file settings lay the table out on another time grid.
class dataentryGraphicalController : public QMainWindow {
  Q_OBJECT

public:
  // Opens the document's window in front, closing the one the document had.
  static dataentryGraphicalController* open(DocumentSession& session);

  explicit dataentryGraphicalController(std::shared_ptr<DocumentSession> session,
                                        QWidget* parent = nullptr);
  ~dataentryGraphicalController() override;

  // The parameter choosers' handler: switches the chooser's button on and the others off, and
  // tells each view what it now draws. Choosing formant k makes Fk drawable in the formant view
  // and AkF in the amplitude view; F0 only the F0 view; an amplitude only the amplitude view.
  void choose(Chooser chooser);
  // The colour wells' handler: tracing colour `entry` (0 F0, 1 ... 5 F1 ... F5) becomes
  // `color`, and its track shows it at once.
  void chooseColor(int entry, const RGBAColor& color);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildMenus();
  void placeAtOpeningFrame();
  // Puts the views and controls where the layout says for the window's present size.
  void specialWindowDidResize();

  std::shared_ptr<DocumentSession> m_session;
  QWidget* m_board;
  viewF0* m_viewF0;
  viewFormants* m_viewFormants;
  viewOthers* m_viewOthers;
  QButtonGroup* m_choosers;
  std::array<ColorWell*, kColorWellCount> m_colorWells{};
};
