/*
 * Runs a copy synthesis on a background job behind a progress dialog and writes the resulting
 * frames into the document. The job analyses, matches levels and refines, working from inputs
 * gathered in run() before it starts, and reports its progress through a shared percentage that a
 * timer reads into the bar. A result is entered as one edit and an error is shown as an alert;
 * either then closes the dialog.
 */
#include "CopySynthesisProgress.h"

#include "analysis/AnalysisSignal.h"
#include "ui/document/DocumentSession.h"

namespace {
constexpr int kPollMS = 50;
} // namespace

CopySynthesisProgress* CopySynthesisProgress::start(DocumentSession& session, QWidget* parent) {
  auto* dialog = new CopySynthesisProgress(session.shared_from_this(), parent);
  dialog->run();
  dialog->show();
  return dialog;
}

CopySynthesisProgress::CopySynthesisProgress(std::shared_ptr<DocumentSession> session,
                                             QWidget* parent)
    : QProgressDialog(tr("Copy synthesis of the model..."), tr("Stop"), 0, 100, parent),
      m_session(std::move(session)) {
  setObjectName(QStringLiteral("CopySynthesisProgress"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Copy Synthesis"));
  // With the defaults, reaching 100 would reset and hide the dialog before the result is entered.
  setAutoClose(false);
  setAutoReset(false);
  setMinimumDuration(0);
  m_session->addWindow(this);
  // QProgressDialog emits canceled() from its close event too, so closing the window also stops
  // the job and drops its result.
  connect(this, &QProgressDialog::canceled, this, [this] {
    m_job.cancel();
    close();
  });
  m_poll.setInterval(kPollMS);
  connect(&m_poll, &QTimer::timeout, this, [this] { setValue(m_percent->load()); });
}

void CopySynthesisProgress::run() {
  const MyDocument& document = m_session->document();
  // The level matching synthesizes the table: it does so on a copy of its own.
  auto scratch = std::make_shared<MyDocument>(document);
  const AnalysisSource source = analysisSource(document, kModelChannel);
  CopyAnalysisRequest request;
  request.settings = document.m_analysis;
  // One less than the columns: 101 columns give 100 frames, and an empty table gives 0 rather than
  // -1.
  request.frames = std::max(m_session->columns().count() - 1, 0);
  request.intervalMs = document.m_Channel[kCurrentChannel].updateIntervalMS();
  m_job.start(
      [scratch, source, request, percent = m_percent](std::stop_token stop) mutable {
        // The request's samples are a view of this signal, so it has to stay in scope through all
        // three steps.
        const SharedSignal signal = source.signal();
        request.samples = signal.span();
        request.sampleRate = signal.sampleRate;
        // The steps' shares of the bar, by what they take.
        const auto share = [percent](int from, int to) -> CopyProgress {
          // Maps a step's own 0 to 100 onto its share: halfway through 20 to 30 stores 25.
          return [=](int p) { percent->store(from + (to - from) * p / 100); };
        };
        std::vector<CopyFrame> frames = analyseForCopy(request, stop, share(0, 20));
        CopySynthesisResult matched =
            matchCopyLevels(*scratch, std::move(frames), request, stop, share(20, 30));
        return refineCopy(*scratch, std::move(matched.frames), request, stop, share(30, 100));
      },
      [this](const CopySynthesisResult& result) {
        enter(result);
        close();
      },
      [this](const VeltranoError& error) {
        m_session->alert(error, QStringLiteral("OK"));
        close();
      });
  m_poll.start();
}

void CopySynthesisProgress::enter(const CopySynthesisResult& result) {
  m_session->edit([&](MyDocument& document) {
    // Taken before the frames are written, so that undo brings back the table as it was.
    document.saveUndo();
    // Frames the table lost since the run started are left out.
    writeCopyFrames(document, result.frames);
    document.updateChangeCount(MyDocument::Change::Done);
    return TableUpdate{.view = TableUpdate::View::Reload, .synthesize = true};
  });
}
