#pragma once

#include "DataEntryWindowBase.h"

#include <memory>

class viewF0;
class viewFormants;
class viewOthers;

// The graphical data-entry window of one document: the F0, formant and amplitude drawing views
// stacked on one time axis; exactly one of the thirteen choosers is on and says what the mouse
// draws. A document has at most one such window.
class dataentryGraphicalController : public DataEntryWindowBase {
  Q_OBJECT

public:
  // Opens the document's window in front, closing the one the document had.
  static dataentryGraphicalController* open(DocumentSession& session);

  explicit dataentryGraphicalController(std::shared_ptr<DocumentSession> session,
                                        QWidget* parent = nullptr);
  ~dataentryGraphicalController() override;

  // Switches the chooser's button on and the others off, and tells each view what it now
  // draws. Choosing formant k makes Fk drawable in the formant view and AkF in the amplitude
  // view; F0 only the F0 view; an amplitude only the amplitude view.
  void choose(Chooser chooser) override;
  void chooseColor(int entry, const RGBAColor& color) override;

private:
  void placeViews(int width, int frameHeight) override;

  viewF0* m_viewF0;
  viewFormants* m_viewFormants;
  viewOthers* m_viewOthers;
};
