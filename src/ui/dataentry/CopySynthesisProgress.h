#pragma once

#include "copysynthesis/CopySynthesis.h"
#include "ui/common/AnalysisJob.h"

#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <memory>

class DocumentSession;

// Data Entry > Copy Synthesis: the copy synthesis of the document's model with its refinement,
// run in the background while this dialog shows how far it has come. Its Stop button ends the run
// and leaves the table as it was; a finished run fills the table in one undoable edit and closes
// the dialog. The dialog is one of the document's windows and closes with it, its run stopped
// and joined.
class CopySynthesisProgress : public QProgressDialog {
  Q_OBJECT

public:
  // Starts the run on the document's model (which it must have) and shows the dialog.
  static CopySynthesisProgress* start(DocumentSession& session, QWidget* parent);

private:
  CopySynthesisProgress(std::shared_ptr<DocumentSession> session, QWidget* parent);
  void run();
  void enter(const CopySynthesisResult& result);

  std::shared_ptr<DocumentSession> m_session;
  std::shared_ptr<std::atomic<int>> m_percent = std::make_shared<std::atomic<int>>(0);
  QTimer m_poll;
  // Last, so that it is stopped and joined before the rest goes.
  AnalysisJob<CopySynthesisResult> m_job;
};
