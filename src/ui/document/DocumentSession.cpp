/*
 * Carries commands and edits into one document and tells the table model, the analysis cache and
 * the views about them through signals. Table changes raise an edit count; a synthesis run
 * remembers the count it was prepared at, and installing its signal records that count as the
 * installed one. Work that needs the current signal, such as playing it, is queued until a run of
 * the present table is installed. Synthesis and the opening of the audio device run on workers,
 * while dialogs are opened without blocking and finish their work in slots.
 */
#include "DocumentSession.h"

#include "FrameTableModel.h"
#include "Workstation.h"
#include "document/AtomicFile.h"
#include "document/DocumentOpen.h"
#include "document/KlattGridFile.h"
#include "document/SynthesisAudioFile.h"
#include "table/ApplySettings.h"
#include "table/KlattGridExchange.h"
#include "ui/common/Alerts.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <optional>

namespace {

// A play command starts its channel this long after it stopped the sound that was playing.
constexpr int kPlayDelayMS = 100;

} // namespace

// The cache, the columns and the table model are built from *m_document, so m_document has to be
// declared ahead of them in the class. Without a workstation from the caller the session makes one
// of its own.
DocumentSession::DocumentSession(std::unique_ptr<MyDocument> document, const QString& untitledName,
                                 std::shared_ptr<Workstation> workstation)
    : m_document(std::move(document)),
      m_workstation(workstation ? std::move(workstation) : std::make_shared<Workstation>()),
      m_analyses(*m_document), m_untitledName(untitledName), m_columns(*m_document),
      m_model(new FrameTableModel(*m_document, this)) {
  // The analyses of changed inputs go before any view asks for them again.
  connect(this, &DocumentSession::channelChanged, &m_analyses, &AnalysisCache::dropStale);
  // Qt calls slots in the order they were connected. Nothing else can connect before the
  // constructor has returned, so the connections made here come first.
  connect(this, &DocumentSession::analysisSettingsChanged, &m_analyses, &AnalysisCache::dropStale);
  // The model follows first, so that every other observer reads the new layout.
  connect(this, &DocumentSession::tableRebuilt, m_model, &FrameTableModel::reload);
  connect(this, &DocumentSession::cellChanged, m_model, &FrameTableModel::cellChanged);
  connect(this, &DocumentSession::allCellsChanged, m_model, &FrameTableModel::allCellsChanged);
  connect(this, &DocumentSession::documentChanged, this, &DocumentSession::validateActions);

  // validateActions() looks up the undo, redo, revert and model play actions by these names and
  // uses the pointers unchecked, so a name changed here must be changed there too.
  addAction(tr("&Undo"), "undo:", &DocumentSession::undo,
            QKeySequence::keyBindings(QKeySequence::Undo));
  addAction(tr("&Redo"), "redo:", &DocumentSession::redo,
            QKeySequence::keyBindings(QKeySequence::Redo));
  addAction(tr("Revert to Sa&ved"),
            "revertDocumentToSaved:", &DocumentSession::revertDocumentToSaved);
  addAction(tr("Save A&udio..."), "_fileSaveAudio:", &DocumentSession::fileSaveAudio);
  addAction(tr("Praat &KlattGrid..."),
            "_fileExportKlattGrid:", &DocumentSession::fileExportKlattGrid);
  // A single key each as well: function keys, which typing into a cell never uses.
  addAction(tr("Play &Current"), "_PlayCurrent:", &DocumentSession::PlayCurrent,
            {QKeySequence(Qt::CTRL | Qt::Key_1), QKeySequence(Qt::Key_F5)});
  addAction(tr("Play &Previous"), "_PlayPrevious:", &DocumentSession::PlayPrevious,
            {QKeySequence(Qt::CTRL | Qt::Key_2), QKeySequence(Qt::Key_F6)});
  addAction(tr("Play &Model"), "_PlayAudio:", &DocumentSession::PlayAudio,
            {QKeySequence(Qt::CTRL | Qt::Key_3), QKeySequence(Qt::Key_F7)});
  // Needs the actions above to exist already, as it looks them up by name.
  validateActions();

  // A document is synthesized when it opens.
  markForSynthesis();
  makeCurrentSignal();
}

// The runs are cancelled and waited for, and the table model and the commands (which read the
// document) go, before the document does.
DocumentSession::~DocumentSession() {
  m_synthesis.cancelAndWait();
  m_playback.cancelAndWait();
  m_stroke.reset();
  // As a child of this object the model would otherwise be deleted by the QObject base destructor,
  // which runs after the members, the document among them, are gone. The same holds for the
  // actions below.
  delete m_model;
  m_model = nullptr;
  qDeleteAll(m_actions);
  m_actions.clear();
}

QString DocumentSession::displayName() const {
  if (m_document->fileURL.empty()) return m_untitledName;
  return QString::fromStdString(m_document->fileURL.filename().string());
}

void DocumentSession::addAction(const QString& title, const char* name,
                                void (DocumentSession::*command)(),
                                const QList<QKeySequence>& shortcuts) {
  auto* action = new QAction(title, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(shortcuts);
  connect(action, &QAction::triggered, this, command);
  m_actions.push_back(action);
}

QAction* DocumentSession::action(const QString& name) const {
  for (QAction* action : m_actions)
    if (action->objectName() == name) return action;
  return nullptr;
}

void DocumentSession::validateActions() {
  // The list is empty until the constructor has filled it and again once the destructor has
  // cleared it; a lookup would then give null.
  if (m_actions.isEmpty()) return;
  action(QStringLiteral("undo:"))->setEnabled(m_document->canUndo() == 1);
  action(QStringLiteral("redo:"))->setEnabled(m_document->canRedo() == 1);
  action(QStringLiteral("revertDocumentToSaved:"))->setEnabled(m_document->canRevert() == 1);
  action(QStringLiteral("_PlayAudio:"))
      ->setEnabled(m_document->getChannel(kModelChannel).m_hData != nullptr);
}

std::optional<ImageAndTextCell> DocumentSession::cell(CellAddress address) const {
  return m_columns.cell(*m_document, address);
}

// Only raises the count; a run starts when makeCurrentSignal() is called. A run under way keeps
// the count it started with, which is how installSignal() notices that the table has moved on.
void DocumentSession::markForSynthesis() {
  ++m_edits;
}

// Turns the outcome of an edit into signals, with the table shown first and documentChanged()
// last, even when no cell changed. The edit is already in the document when this runs.
void DocumentSession::apply(const TableUpdate& update) {
  switch (update.view) {
  case TableUpdate::View::Unchanged:
    break;
  case TableUpdate::View::Cell:
    emit cellChanged(update.cell);
    break;
  case TableUpdate::View::Reload:
    emit allCellsChanged();
    break;
  case TableUpdate::View::Columns:
    tableWasRebuilt();
    break;
  }
  // The count has to rise before makeCurrentSignal() below compares it; otherwise a run of the
  // table before this edit would pass for one of the present table.
  if (update.synthesize || update.synthesizeNow) markForSynthesis();
  if (update.closeDataEntryWindows) emit timeGridChanged();
  if (update.synthesizeNow) makeCurrentSignal();
  if (!update.note.empty()) emit statusMessage(QString::fromStdString(update.note));
  emit documentChanged();
}

// For writes that went straight into the document, such as a stroke or the entered analysis data:
// they count as one change, and since no single cell is known, the whole table is announced.
void DocumentSession::refreshTable() {
  markForSynthesis();
  m_document->updateChangeCount(MyDocument::Change::Done);
  emit allCellsChanged();
  emit documentChanged();
}

void DocumentSession::tableWasRebuilt() {
  // The columns are refreshed before the signal because its receivers read the new layout through
  // them.
  m_columns.refresh(*m_document);
  emit tableRebuilt();
}

// Undo, redo and revert can change the table's layout as well as its values, hence the rebuild.
// The change count is left alone here; revertNow() clears it itself.
void DocumentSession::restored() {
  tableWasRebuilt();
  markForSynthesis();
  emit documentChanged();
}

void DocumentSession::setAnalysisSettings(const AnalysisSettings& settings) {
  // The settings must be in the document before the signal goes out: dropStale() compares the
  // cached keys with what the document holds at that moment.
  applyAnalysisSettings(*m_document, settings);
  emit analysisSettingsChanged();
  emit documentChanged();
}

// The view settings here and in the next two setters announce only viewSettingsChanged(); they
// neither mark the table for synthesis nor touch the change count.
void DocumentSession::setSpectraSideBySide(bool sideBySide) {
  m_document->m_analysis.m_nSidebySide = sideBySide ? 1 : 0;
  emit viewSettingsChanged();
}

void DocumentSession::setTracingColor(int entry, const RGBAColor& color) {
  m_document->m_ColorTracing.at(static_cast<std::size_t>(entry)) = color;
  emit viewSettingsChanged();
}

void DocumentSession::setShowGridData(bool show) {
  m_document->_bShowGridData = show ? 1 : 0;
  emit viewSettingsChanged();
}

void DocumentSession::setParameterRanges(const ParameterRanges& ranges) {
  applyParameterRanges(*m_document, ranges);
  emit documentChanged();
}

bool DocumentSession::saveConfiguration(std::string* reason) const {
  return m_document->saveConfig(reason) == 1;
}

// Success is a return of 1 from the document; an exception becomes a false result with its reason
// in `error`, which may be null. documentChanged() follows a failed save too.
bool DocumentSession::saveTo(const std::filesystem::path& path, std::string* error,
                             ReadOnlyTarget readOnly) {
  bool saved = false;
  try {
    saved = m_document->saveToURL(path, error, readOnly) == 1;
  } catch (const std::exception&) {
    // A table that cannot be written is one more reason the save failed.
    if (error) *error = currentFailure().reason;
  }
  emit documentChanged();
  return saved;
}

bool DocumentSession::exportShownParameters(const std::filesystem::path& path, std::string* error) {
  try {
    return m_document->exportSelectedToURL(path, error) == 1;
  } catch (const std::exception&) {
    if (error) *error = currentFailure().reason;
    return false;
  }
}

// Clears only the record of unsaved changes; the edited cells stay in the table.
void DocumentSession::discardChanges() {
  m_document->updateChangeCount(MyDocument::Change::Cleared);
  emit documentChanged();
}

bool DocumentSession::beginStroke(std::vector<std::int32_t> parameters,
                                  std::vector<std::int32_t> limitedRows) {
  // A stroke still open is finished first, so its cells are written before the new stroke starts
  // from the document. If constructing the new one throws, m_stroke stays empty and drawStroke()
  // does nothing.
  endStroke();
  return guarded(
      [&] { m_stroke.emplace(*m_document, std::move(parameters), std::move(limitedRows)); });
}

void DocumentSession::drawStroke(std::int32_t frame, std::int32_t value) {
  if (m_stroke) m_stroke->draw(frame, value);
}

// Emits nothing itself: the cell comes into view with the refresh that endStroke() makes for an
// open stroke.
bool DocumentSession::drawStrokeCell(CellAddress address, std::int32_t value) {
  return m_columns.setValue(*m_document, address, value);
}

std::size_t DocumentSession::endStroke() {
  if (!m_stroke) return 0;
  // The stroke is taken out of m_stroke first, so a slot that calls endStroke() during the refresh
  // below finds none and returns 0.
  std::optional<DrawingStroke> stroke = std::exchange(m_stroke, std::nullopt);
  std::size_t limited = 0;
  // When finish() throws, `limited` stays 0, and the refresh still follows because some cells may
  // have been written by then.
  guarded([&] { limited = stroke->finish(); });
  // The stroke's cells are written; the table and every view show them.
  refreshTable();
  return limited;
}

// One undo snapshot covers the three passes, so a single undo takes them back together. If the
// formant pass throws, for example, pitchFrames keeps its value, the amplitudes are not entered,
// the failure is recorded and the refresh shows what was written. If the snapshot itself fails,
// nothing is entered and nothing refreshed.
EnteredData DocumentSession::enterAllData(const PitchTrack& pitch, const ModelSpectrogram& model) {
  EnteredData entered;
  bool snapshotTaken = false;
  try {
    m_document->saveUndo();
    snapshotTaken = true;
    entered.pitchFrames = enterPitchTrack(*m_document, pitch);
    entered.formantFrames = enterFormantTracks(*m_document, model);
    entered.amplitudeFrames = enterFormantAmplitudes(*m_document, model);
  } catch (const std::exception&) {
    entered.failure = currentFailure();
  }
  if (snapshotTaken) refreshTable();
  return entered;
}

// restored() runs whether or not the undo succeeded, so the views show the table as the document
// then has it.
void DocumentSession::undo() {
  guarded([&] { m_document->doUndo(); });
  restored();
}

void DocumentSession::redo() {
  guarded([&] { m_document->doRedo(); });
  restored();
}

// With unsaved edits this returns before the user has answered: the box is opened without blocking
// and the revert happens in its buttonClicked slot. That connection has the session as its context
// and ends with it.
void DocumentSession::revertDocumentToSaved() {
  if (!m_document->isDocumentEdited()) {
    revertNow();
    return;
  }
  // Unsaved edits are lost by a revert: the user says so first.
  auto* box = new QMessageBox(
      QMessageBox::Warning, tr("Revert to Saved"),
      tr("Discard the changes made to \"%1\" and go back to the saved file?").arg(displayName()),
      QMessageBox::NoButton, hostWindow());
  QPushButton* revert = box->addButton(tr("Revert"), QMessageBox::DestructiveRole);
  box->addButton(QMessageBox::Cancel);
  // The Enter key cancels, so discarding the edits takes a deliberate choice.
  box->setDefaultButton(QMessageBox::Cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  connect(box, &QMessageBox::buttonClicked, this, [this, revert](QAbstractButton* clicked) {
    if (clicked == revert) revertNow();
  });
  box->open();
}

// The change count is cleared only after a successful revert, so a failed one leaves the document
// marked as edited. restored() has to come before makeCurrentSignal(), because it raises the edit
// count that makes a new run necessary.
void DocumentSession::revertNow() {
  const bool reverted = guarded([&] { m_document->doRevertDocumentToSaved(); },
                                QStringLiteral("Error in Revert to Save"));
  // The table is the saved one again.
  if (reverted) m_document->updateChangeCount(MyDocument::Change::Cleared);
  restored();
  makeCurrentSignal();
}

// `then` is called at once when no synthesis is needed; otherwise it is queued with the callbacks
// of earlier callers and called after a signal is installed. A failed synthesis drops the queue
// without calling it.
void DocumentSession::makeCurrentSignal(std::function<void()> then) {
  if (!needsSynthesis()) {
    if (then) then();
    return;
  }
  if (then) m_afterSynthesis.push_back(std::move(then));
  // A run of the table as it is now is under way already.
  if (m_synthesis.isRunning() && m_synthesizedEdits == m_edits) return;
  startSynthesis();
}

// The document is read here, on the calling thread; the worker is handed only the prepared input
// and its own copy of the carry state. A table that cannot be prepared ends as a failed synthesis
// before synthesisRunning(true) is emitted.
void DocumentSession::startSynthesis() {
  std::shared_ptr<const SynthesisInput> input;
  try {
    input = std::make_shared<const SynthesisInput>(prepareSynthesis(*m_document));
  } catch (const std::exception&) {
    synthesisFailed(currentFailure());
    return;
  }
  // Belongs to the input just prepared: later edits raise m_edits and leave this count behind.
  m_synthesizedEdits = m_edits;
  emit synthesisRunning(true);
  // The run starts from the carry state as the last installed run left it, and hands its own
  // end state on only when its signal is installed.
  m_synthesis.start(
      [input, carry = m_workstation->carry.startOfRun()](std::stop_token stop) mutable {
        SynthesisResult result = runSynthesis(*input, carry, std::cerr, stop);
        return FinishedRun{std::move(result), carry};
      },
      [this](FinishedRun run) { installSignal(std::move(run)); },
      [this](const VeltranoError& error) { synthesisFailed(error); });
}

void DocumentSession::installSignal(FinishedRun run) {
  SynthesisResult& result = run.result;
  // Say the run started at count 5 and an edit made it 6. With a callback waiting, the result is
  // discarded and a new run started; with none, the older signal is installed and m_installedEdits
  // becomes 5, still behind m_edits.
  const bool upToDate = m_synthesizedEdits == m_edits;
  // Whoever waits wants the table as it is now: a run of an older table is not worth keeping.
  if (!upToDate && !m_afterSynthesis.empty()) {
    // synthesisRunning(false) is not emitted in between: the new run emits true again, or its
    // failure emits false.
    startSynthesis();
    return;
  }
  // The warnings are read before installSynthesis() takes the result over by move.
  for (const std::string& warning : synthesisWarnings(result)) {
    QString note = QString::fromStdString(warning);
    note[0] = note[0].toUpper();
    emit statusMessage(note);
  }
  installSynthesis(*m_document, std::move(result), std::cerr);
  m_workstation->carry.commit(run.carryEnd);
  // Set before the signals and callbacks below, so that code they call which asks for the current
  // signal finds the installed count up to date.
  m_installedEdits = m_synthesizedEdits;
  emit synthesisRunning(false);
  emit channelChanged(kPreviousChannel);
  emit channelChanged(kCurrentChannel);
  // The queue is emptied before the first call, so a callback that queues another one adds it to a
  // fresh list and not to the one being walked.
  for (const std::function<void()>& then : std::exchange(m_afterSynthesis, {}))
    then();
}

// Playback waiting for this signal is dropped and never starts. m_installedEdits keeps its old
// value, so the failed table does not count as synthesized.
void DocumentSession::synthesisFailed(const VeltranoError& error) {
  m_afterSynthesis.clear();
  emit synthesisRunning(false);
  alert(error, QStringLiteral("OK"));
}

void DocumentSession::play(int channel) {
  // The sound stops at once; the chosen channel starts after the delay, from its beginning.
  const AudioPlayer::Generation ticket = m_workstation->player.stopPlay();
  // The session is the timer's context, so closing the document within the delay cancels the call.
  QTimer::singleShot(kPlayDelayMS, this,
                     [this, channel, ticket] { PlayDocument(channel, ticket); });
}

void DocumentSession::playSpan(int channel, double startMS, double endMS) {
  const AudioPlayer::Generation ticket = m_workstation->player.stopPlay();
  QTimer::singleShot(kPlayDelayMS, this, [this, channel, ticket, startMS, endMS] {
    playNow(channel, ticket, PlayedSpan{startMS, endMS});
  });
}

void DocumentSession::stopPlaying(int channel) {
  AudioPlayer& player = m_workstation->player;
  // The player belongs to the workstation, which other sessions may share, so it is stopped only
  // when the samples it plays are this channel's.
  if (player.isPlaying(m_document->getChannel(channel).m_hData.get())) player.stopPlay();
}

bool DocumentSession::PlayDocument(int channel, AudioPlayer::Generation ticket) {
  return playNow(channel, ticket, std::nullopt);
}

// True means that playback was requested, not that sound is heard: the current channel may first
// wait for a synthesis, and the device is opened later on a worker. False is returned only when a
// channel other than the current one has no samples.
bool DocumentSession::playNow(int channel, AudioPlayer::Generation ticket,
                              std::optional<PlayedSpan> span) {
  if (channel == kCurrentChannel) {
    makeCurrentSignal([this, ticket, span] { startPlayback(kCurrentChannel, ticket, span); });
    return true;
  }
  if (!m_document->getChannel(channel).m_hData) return false;
  startPlayback(channel, ticket, span);
  return true;
}

void DocumentSession::startPlayback(int channel, AudioPlayer::Generation ticket,
                                    std::optional<PlayedSpan> span) {
  const Channels& signal = m_document->getChannel(channel);
  if (!signal.m_hData) return;
  double first = 0.0;
  double count = signal.m_dwFileLength;
  if (span) {
    // Milliseconds become samples with the start rounded down and the end up, so partly covered
    // samples are played. At 10000 Hz there are 10 per ms: 12.34 to 20.01 ms gives 123 and 201, a
    // count of 78. The ends may come in either order, and a span wholly past the end gives a count
    // of 0.
    const double perMS = signal.m_dSampleRate / 1000.0;
    first = std::clamp(std::floor(std::min(span->startMS, span->endMS) * perMS), 0.0, count);
    const double last =
        std::clamp(std::ceil(std::max(span->startMS, span->endMS) * perMS), first, count);
    count = last - first;
  }
  AudioPlayer& player = m_workstation->player;
  // The end of the data arrives on the output's thread; the player is stopped on this one,
  // unless the application's player is gone by then.
  player.setDelegate([workstation = std::weak_ptr<Workstation>(m_workstation)](
                         AudioPlayer::Generation generation) {
    QMetaObject::invokeMethod(
        qApp,
        [workstation, generation] {
          if (const std::shared_ptr<Workstation> owner = workstation.lock())
            owner->player.stopClean(generation);
        },
        Qt::QueuedConnection);
  });
  // Opening the device takes a while: it happens on a worker, with the samples shared.
  m_playback.start(
      [workstation = m_workstation, ticket, data = signal.m_hData, size = count, first,
       rate = signal.m_dSampleRate](std::stop_token) {
        AudioPlayer& player = workstation->player;
        // An empty string stands for success; the player's error text otherwise becomes a status
        // message.
        return player.play(ticket, data, size, rate, first) ? std::string() : player.lastError();
      },
      [this](const std::string& error) {
        if (!error.empty())
          emit statusMessage(tr("Cannot play: %1").arg(QString::fromStdString(error)));
      },
      [this](const VeltranoError& error) { alert(error, QStringLiteral("OK")); });
}

// A failed load shows an alert and emits nothing. A warning left by a load that succeeded is shown
// too, but the model is kept and announced.
bool DocumentSession::loadModel(const std::filesystem::path& path) {
  const QString name = QString::fromStdString(path.filename().string());
  try {
    loadModelRecording(*m_document, path);
  } catch (const std::exception&) {
    alert(tr("Load Model"),
          tr("\"%1\" could not be loaded as the model: %2")
              .arg(name, QString::fromStdString(currentFailure().reason)),
          QStringLiteral("OK"));
    return false;
  }
  if (!m_document->m_strOpenWarning.empty())
    alert(QStringLiteral("error"), QString::fromStdString(m_document->m_strOpenWarning),
          QStringLiteral("Close"));
  emit channelChanged(kModelChannel);
  emit statusMessage(tr("Loaded %1 as the model").arg(name));
  emit documentChanged();
  // The question comes after the signals, so the views already know the new model. It does not
  // block: true is returned before the user has answered.
  if (modelLengthDiffers(*m_document)) askToLayOutOverTheModel();
  return true;
}

bool DocumentSession::loadAnnotations(const std::filesystem::path& path) {
  const QString name = QString::fromStdString(path.filename().string());
  try {
    // The assignment happens only once the file has been read, so after a read error the earlier
    // annotations remain.
    m_annotations = readTextGridFile(path);
  } catch (const VeltranoError& error) {
    alert(QString::fromStdString(error.name),
          tr("\"%1\" could not be read: %2").arg(name, QString::fromStdString(error.reason)),
          QStringLiteral("OK"));
    return false;
  }
  emit annotationsChanged();
  emit statusMessage(tr("Loaded the annotations %1").arg(name));
  return true;
}

// A recording with no annotation file beside it is the ordinary case and passes without a message.
void DocumentSession::loadAnnotationsBeside(const std::filesystem::path& recording) {
  if (const std::optional<std::filesystem::path> beside = textGridBeside(recording))
    loadAnnotations(*beside);
}

// The table changes only on a click of the lay-out button, through edit() in the slot; keeping the
// table or dismissing the box leaves it as it is.
void DocumentSession::askToLayOutOverTheModel() {
  auto* box = new QMessageBox(QMessageBox::Question, tr("Load Model"),
                              tr("The model lasts %1 ms, the table %2 ms.")
                                  .arg(m_document->getChannel(kModelChannel).m_dLengthMS)
                                  .arg(m_document->getChannel(kCurrentChannel).m_dLengthMS),
                              QMessageBox::NoButton, hostWindow());
  box->setInformativeText(tr("Lay the table out over the model's length? New frames at the end "
                             "copy the last frame; Undo takes it back."));
  QPushButton* layOut = box->addButton(tr("Lay Out Table"), QMessageBox::AcceptRole);
  box->addButton(tr("Keep Table"), QMessageBox::RejectRole);
  box->setDefaultButton(layOut);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  connect(box, &QMessageBox::buttonClicked, this, [this, layOut](QAbstractButton* clicked) {
    if (clicked == layOut) edit([](MyDocument& document) { return layOutOverTheModel(document); });
  });
  box->open();
}

// Gives back a panel that is not open yet: the caller adds its suffix and its fileSelected slot,
// then opens it. The panel deletes itself on closing, so the pointer must not be kept.
QFileDialog* DocumentSession::exportPanel(const QString& filter, const QString& suggestedName) {
  auto* panel = new QFileDialog(hostWindow());
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setAcceptMode(QFileDialog::AcceptSave);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setWindowModality(Qt::WindowModal);
  panel->setNameFilter(filter);
  // Beside the document, under its name; an untitled one's in the documents folder.
  const std::filesystem::path& file = m_document->fileURL;
  panel->setDirectory(file.empty()
                          ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          : QString::fromStdString(file.parent_path().string()));
  panel->selectFile(suggestedName);
  return panel;
}

void DocumentSession::fileSaveAudio() {
  const std::filesystem::path& file = m_document->fileURL;
  QFileDialog* panel = exportPanel(
      tr("WAV files (*.wav)"),
      file.empty() ? QStringLiteral("audio.wav")
                   : QString::fromStdString(proposedSynthesisAudioPath(file).filename().string()));
  panel->setDefaultSuffix(QStringLiteral("wav"));
  panel->setLabelText(QFileDialog::Accept, tr("save as wav"));
  panel->setLabelText(QFileDialog::FileName, tr("Save Audio as"));
  connect(panel, &QFileDialog::fileSelected, this, &DocumentSession::saveAudioTo);
  panel->open();
}

void DocumentSession::fileExportKlattGrid() {
  const std::filesystem::path& file = m_document->fileURL;
  // The document file's last extension is replaced: vowel.txt suggests vowel.KlattGrid.
  QFileDialog* panel =
      exportPanel(tr("Praat KlattGrid files (*.KlattGrid)"),
                  (file.empty() ? m_untitledName : QString::fromStdString(file.stem().string())) +
                      QStringLiteral(".KlattGrid"));
  panel->setDefaultSuffix(QStringLiteral("KlattGrid"));
  connect(panel, &QFileDialog::fileSelected, this, &DocumentSession::exportKlattGridTo);
  panel->open();
}

bool DocumentSession::writeExport(const QString& path, std::string_view bytes, const QString& title,
                                  const QString& what) {
  // An export must not overwrite a file that an open document was read from. This document's file
  // and its model are checked here; those of other documents are included only when
  // m_otherDocumentFiles has been set.
  std::vector<std::filesystem::path> kept = {m_document->fileURL, m_document->modelURL};
  if (m_otherDocumentFiles) std::ranges::copy(m_otherDocumentFiles(), std::back_inserter(kept));
  if (const std::optional<std::filesystem::path> open =
          sameFileAmong(std::filesystem::path(path.toStdString()), kept)) {
    alert(title,
          tr("\"%1\" is the recording or parameter file of an open document: save the %2 "
             "under another name.")
              .arg(QString::fromStdString(open->string()), what),
          QStringLiteral("OK"));
    return false;
  }
  std::string reason;
  const bool written = writeFileAtomically(path.toStdString(), bytes, &reason);
  if (!written) {
    // A short line for the log as well as the alert; a save that worked says nothing there.
    std::cerr << reason << '\n';
    alert(title, tr("The %1 could not be saved: %2").arg(what, QString::fromStdString(reason)),
          QStringLiteral("OK"));
  }
  return written;
}

// No synthesis is requested here: the audio written is what the document holds at this moment. The
// byte vector outlives the view passed on, as the write finishes before this returns.
bool DocumentSession::saveAudioTo(const QString& path) {
  const std::vector<std::byte> bytes = m_document->save_Wave_FileType();
  return writeExport(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     tr("Save Audio"), tr("audio"));
}

bool DocumentSession::exportKlattGridTo(const QString& path) {
  std::string text;
  // The whole text is built before writeExport() is called, so a failed conversion never reaches
  // the chosen file.
  if (!guarded([&] { text = klattGridText(klattGridOf(*m_document)); })) return false;
  return writeExport(path, text, tr("Export KlattGrid"), tr("KlattGrid"));
}

void DocumentSession::addWindow(QWidget* window) {
  // A QPointer turns null when its window is destroyed; such entries are skipped elsewhere and
  // removed only here.
  std::erase_if(m_windows, [](const QPointer<QWidget>& w) { return w.isNull(); });
  m_windows.emplace_back(window);
}

void DocumentSession::closeWindows(QWidget* keep) {
  // Walks a copy, because closing a window can run code that changes m_windows. A null `keep`
  // closes every window.
  for (const QPointer<QWidget>& window : std::vector(m_windows))
    if (window && window != keep) window->close();
}

QList<QWidget*> DocumentSession::windows() const {
  QList<QWidget*> open;
  for (const QPointer<QWidget>& window : m_windows)
    if (window) open.push_back(window);
  return open;
}

// Prefers the active window, then the earliest added one that still exists. With no window left it
// returns null, and the dialogs are made without a parent.
QWidget* DocumentSession::hostWindow() const {
  QWidget* first = nullptr;
  for (const QPointer<QWidget>& window : m_windows) {
    if (!window) continue;
    if (window->isActiveWindow()) return window;
    if (!first) first = window;
  }
  return first;
}

void DocumentSession::alert(const QString& title, const QString& message,
                            const QString& buttonText) {
  showAlertSheet(hostWindow(), title, message, buttonText);
}

void DocumentSession::alert(const VeltranoError& error, const QString& buttonText) {
  showAlertSheet(hostWindow(), error, buttonText);
}
