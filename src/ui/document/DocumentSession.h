#pragma once

#include "AnalysisCache.h"
#include "audio/AudioPlayer.h"
#include "document/EditedSettings.h"
#include "document/MyDocument.h"
#include "document/TextGrid.h"
#include "document/VeltranoError.h"
#include "synthesis/KlattCarryState.h"
#include "synthesis/SynthesisRun.h"
#include "table/DrawingStroke.h"
#include "table/EnterAllData.h"
#include "table/FrameColumns.h"
#include "table/TableUpdate.h"
#include "ui/common/AnalysisJob.h"
#include "ui/common/GuardedCall.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FrameTableModel;
class QAction;
class QFileDialog;
class QWidget;
struct Workstation;

// What enter-all-data wrote: the frames (1 ... N) of each step, and why it stopped early.
struct EnteredData {
  std::vector<std::int32_t> pitchFrames;     // f0
  std::vector<std::int32_t> formantFrames;   // f1 ... f5
  std::vector<std::int32_t> amplitudeFrames; // a1f ... a5f
  std::optional<VeltranoError> failure;      // empty when every step ran
};

// What every window of one document shares, and the only way they reach the document.
//
// The session owns the document and is its one writer: windows read it through document(), a
// const reference, and change it only through the commands below, each of which tells the
// windows what changed by the signals. It also owns the table model over the frame table, the
// making of the current signal (on a worker, and only after a change), and the document-wide
// commands (undo, redo, revert, the three play commands, save audio) with their enabling rules.
// Windows share the session (std::shared_ptr; a window opening another passes on
// shared_from_this()) and never hold each other, so the document outlives every window that
// shows it, whatever order they close in. The audio player and the synthesis carry state are the
// application's (Workstation), handed in; a session made without one has one of its own.
class DocumentSession : public QObject, public std::enable_shared_from_this<DocumentSession> {
  Q_OBJECT

public:
  // `untitledName` names the document until it has a file ("Untitled", "Untitled 2", ...).
  explicit DocumentSession(std::unique_ptr<MyDocument> document,
                           const QString& untitledName = QString(),
                           std::shared_ptr<Workstation> workstation = nullptr);
  ~DocumentSession() override;

  // The document's name as its windows show it: the file's name, or the untitled name.
  QString displayName() const;

  const MyDocument& document() const { return *m_document; }
  FrameTableModel& tableModel() { return *m_model; }
  Workstation& workstation() const { return *m_workstation; }
  // The pitch tracks and spectrograms of the document's channels, shared by every view.
  AnalysisCache& analyses() { return m_analyses; }

  // The frame table's columns as they are now; cells are reached through them by address.
  const FrameColumns& columns() const { return m_columns; }
  // The cell at `address` of the present table; null when there is none.
  std::optional<ImageAndTextCell> cell(CellAddress address) const;

  // Whether the frame table changed since the current signal was last synthesized.
  bool needsSynthesis() const { return m_installedEdits != m_edits; }

  // Runs a table operation on the document, `operation(MyDocument&)`, which returns what it
  // changed (a TableUpdate), and tells the windows. A failure is shown in an alert with the one
  // button `buttonText`; false then.
  template <class Operation>
  bool edit(Operation&& operation, const QString& buttonText = QStringLiteral("OK"));
  // Runs `operation` inside the one error boundary: a failure is shown in an alert on the host
  // window with the one button `buttonText`; false then. It gets no access to the document.
  template <class Operation>
  bool guarded(Operation&& operation, const QString& buttonText = QStringLiteral("OK"));
  // Settings commands. Display and file settings are table operations (edit()); these are the
  // others. Analysis settings: analyses run again (analysisSettingsChanged).
  void setAnalysisSettings(const AnalysisSettings& settings);
  // Settings that only change how a view shows what it shows (viewSettingsChanged): the
  // spectra's side-by-side choice (1) or overlay (0), a tracing colour (entry 0 ... 14), whether
  // the tracing views show the table's values behind the model (the "old data").
  void setSpectraSideBySide(bool sideBySide);
  void setTracingColor(int entry, const RGBAColor& color);
  void setShowGridData(bool show);
  // The parameter ranges (Options > Parameters...): the table's cells keep their values.
  void setParameterRanges(const ParameterRanges& ranges);
  // Writes the application's configuration file from the document: true, or false with the
  // reason.
  bool saveConfiguration(std::string* reason) const;

  // Saving: the document's parameter file at `path`, which the document then names, unchanged
  // since. A read-only file is replaced only when `readOnly` says to overwrite it. False with
  // the reason on failure.
  bool saveTo(const std::filesystem::path& path, std::string* error,
              ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);
  // File > Save Selected Only...: the shown parameters written to `path` as an export; the
  // document keeps its file, title and changed mark. False with the reason on failure.
  bool exportShownParameters(const std::filesystem::path& path, std::string* error);
  // Forgets that the document has unsaved changes (a window that closes it without asking).
  void discardChanges();

  // A drawing stroke: the press (takes the undo snapshot), the pointer's samples (`parameters`
  // of frame `frame` := `value`), cells the stroke traces in other rows, and the release (limits
  // the cells of `limitedRows` it wrote to their ranges, and returns how many it limited). The
  // windows are told once, at the release. A press while a stroke runs ends that one first;
  // false when the press failed (alerted).
  bool beginStroke(std::vector<std::int32_t> parameters, std::vector<std::int32_t> limitedRows);
  void drawStroke(std::int32_t frame, std::int32_t value);
  bool drawStrokeCell(CellAddress address, std::int32_t value);
  std::size_t endStroke();

  // Enter-all-data from the model's analyses: one undo snapshot, then the pitch track into f0,
  // the formant tracks into f1 ... f5 and their levels into a1f ... a5f. What was entered before
  // a failure stays (the snapshot undoes it all); nothing is entered when the snapshot fails.
  EnteredData enterAllData(const PitchTrack& pitch, const ModelSpectrogram& model);

  // Document commands.
  void undo();
  void redo();
  // Goes back to the saved file, asking first when there are unsaved edits.
  void revertDocumentToSaved();
  void PlayCurrent() { play(kCurrentChannel); }
  void PlayPrevious() { play(kPreviousChannel); }
  void PlayAudio() { play(kModelChannel); }
  // Stops the sound when it is channel `channel` of this document that plays.
  void stopPlaying(int channel);
  // Plays channel `channel` (0 current, 1 previous, 2 model) once the play delay is over; the
  // current signal is first synthesized again when the table changed. A channel without
  // samples plays nothing. Pressing a play command during playback stops it at once.
  void play(int channel);
  // Plays channel `channel` from startMS to endMS (ms from its start, kept within it) the same
  // way.
  void playSpan(int channel, double startMS, double endMS);
  // What a play command does once its delay is over, for the play that `ticket` names (a later
  // command supersedes it). False when the channel has nothing to play.
  bool PlayDocument(int channel, AudioPlayer::Generation ticket);
  // Loads the recording at `path` as the document's model; the table stays as it is, unless the
  // model lasts longer or shorter and the user, asked, has it laid out over the model's length
  // (one undoable edit). False, and the user told, when the file is no recording.
  bool loadModel(const std::filesystem::path& path);
  // The segmentation of the model that the windows show under their views; none until a
  // TextGrid is loaded. A file that is no TextGrid is refused in an alert naming it and the
  // line, and what was shown before stays.
  const std::optional<Annotations>& annotations() const { return m_annotations; }
  bool loadAnnotations(const std::filesystem::path& path);
  // Loads NAME.TextGrid beside the recording NAME.wav, when there is one.
  void loadAnnotationsBeside(const std::filesystem::path& recording);
  // File > Save Audio...: asks where to write the current signal, proposing
  // proposedSynthesisAudioPath() of the document's file.
  void fileSaveAudio();
  // Writes the current signal as a 16-bit WAV file; false (and the user told) on failure. A path
  // that is the model recording or parameter file of an open document is refused, with an alert
  // that names it.
  bool saveAudioTo(const QString& path);
  // File > Export > Praat KlattGrid...: asks where to write the table as a KlattGrid text file
  // that Praat reads and synthesizes, proposing NAME.KlattGrid beside the document.
  void fileExportKlattGrid();
  // Writes the table as a KlattGrid to `path`; refused and failed as saveAudioTo is.
  bool exportKlattGridTo(const QString& path);
  // The model recordings and parameter files of the other open documents, which Save Audio
  // never writes over (the application gives them; this document's own are always kept).
  void setOtherDocumentFiles(std::function<std::vector<std::filesystem::path>()> files) {
    m_otherDocumentFiles = std::move(files);
  }

  // Makes channel 0 follow the table: synthesizes it on a worker when the table changed since
  // the last run, then calls `then` on this thread. A failed run is shown in an alert.
  void makeCurrentSignal(std::function<void()> then = {});
  bool isSynthesizing() const { return m_synthesis.isRunning(); }

  // The command with this identifier ("undo:", "_PlayCurrent:", ...), or null.
  QAction* action(const QString& name) const;
  const QList<QAction*>& actions() const { return m_actions; }
  // Enables the document's commands by their rules.
  void validateActions();

  // The document's windows. Alerts and panels of the document's commands open on the active
  // one (else the first still open); closeWindows() closes all but `keep`.
  void addWindow(QWidget* window);
  void closeWindows(QWidget* keep = nullptr);
  QWidget* hostWindow() const;
  // The document's windows that are still open, in the order they were added.
  QList<QWidget*> windows() const;
  // Asks the table to make `column` its selected column (a view follows the pointer's frame).
  void selectaColumn(int column) { emit columnSelectionRequested(column); }

  // Shows an alert on the host window: `title`, `message` and one button.
  void alert(const QString& title, const QString& message, const QString& buttonText);
  void alert(const VeltranoError& error, const QString& buttonText);

signals:
  void cellChanged(CellAddress cell);
  void allCellsChanged();
  // The frame table was replaced (columns changed, undo, redo, revert): read it again.
  void tableRebuilt();
  // The time grid changed (the file settings): views laid out on the old grid are void.
  void timeGridChanged();
  // A channel's signal was replaced.
  void channelChanged(int channel);
  // The analysis settings changed (a settings sheet, a loaded configuration): analyses run again.
  void analysisSettingsChanged();
  // A setting of how views show things changed (side by side, tracing colours, old data).
  void viewSettingsChanged();
  // The changed mark or a command's enabling rule may differ.
  void documentChanged();
  // A passing note for a status bar (for example: no audio device).
  void statusMessage(const QString& message);
  // The current signal is being synthesized (true), or that run is over (false).
  void synthesisRunning(bool running);
  void columnSelectionRequested(int column);
  // Other annotations are shown.
  void annotationsChanged();

private:
  // Writes `bytes` to the user's choice `path` for the command `title`, refusing the recording
  // or parameter file of any open document; false (and the user told) on failure.
  bool writeExport(const QString& path, std::string_view bytes, const QString& title,
                   const QString& what);
  // A window-modal save panel beside the document for `suggestedName` (under `filter`).
  QFileDialog* exportPanel(const QString& filter, const QString& suggestedName);
  // A finished run's signal with the carry state the engine ended in.
  struct FinishedRun {
    SynthesisResult result;
    KlattCarryState carryEnd;
  };

  void addAction(const QString& title, const char* name, void (DocumentSession::*command)(),
                 const QList<QKeySequence>& shortcuts = {});
  void markForSynthesis();
  // Tells the windows what an operation changed and marks the table for synthesis.
  void apply(const TableUpdate& update);
  // Cells changed in place: every cell is redrawn, the table marked for synthesis and the
  // document as changed.
  void refreshTable();
  // The frame table was laid out anew: the windows read it again.
  void tableWasRebuilt();
  void restored();
  void revertNow();
  void askToLayOutOverTheModel();
  void startSynthesis();
  void installSignal(FinishedRun run);
  void synthesisFailed(const VeltranoError& error);
  // The stretch of a channel that a play plays (ms from its start); all of it when none.
  struct PlayedSpan {
    double startMS = 0.0;
    double endMS = 0.0;
  };
  bool playNow(int channel, AudioPlayer::Generation ticket, std::optional<PlayedSpan> span);
  void startPlayback(int channel, AudioPlayer::Generation ticket,
                     std::optional<PlayedSpan> span = std::nullopt);

  std::unique_ptr<MyDocument> m_document;
  std::shared_ptr<Workstation> m_workstation;
  AnalysisCache m_analyses; // goes before the document, its runs joined
  QString m_untitledName;
  FrameColumns m_columns;
  FrameTableModel* m_model;
  std::function<std::vector<std::filesystem::path>()> m_otherDocumentFiles;
  QList<QAction*> m_actions;
  std::vector<QPointer<QWidget>> m_windows;
  std::optional<DrawingStroke> m_stroke;
  std::optional<Annotations> m_annotations;

  // Counts the table's changes, so that a synthesis knows whether it is still up to date.
  std::uint64_t m_edits = 0;
  std::uint64_t m_synthesizedEdits = 0; // of the run under way or last started
  std::uint64_t m_installedEdits = 0;   // of the table that the current signal was made from
  std::vector<std::function<void()>> m_afterSynthesis;
  AnalysisJob<FinishedRun> m_synthesis;
  AnalysisJob<std::string> m_playback; // the device's error, empty when it plays
};

template <class Operation>
bool DocumentSession::guarded(Operation&& operation, const QString& buttonText) {
  if (guardedCall(hostWindow(), std::forward<Operation>(operation), buttonText)) return true;
  emit documentChanged();
  return false;
}

template <class Operation>
bool DocumentSession::edit(Operation&& operation, const QString& buttonText) {
  return guarded([&] { apply(operation(*m_document)); }, buttonText);
}
