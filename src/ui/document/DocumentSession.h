#pragma once

#include "AnalysisCache.h"
#include "audio/AudioPlayer.h"
#include "document/MyDocument.h"
#include "document/VeltranoError.h"
#include "synthesis/SynthesisRun.h"
#include "table/FrameColumns.h"
#include "table/TableUpdate.h"
#include "ui/common/AnalysisJob.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FrameTableModel;
class QAction;
class QWidget;

// What every window of one document shares, and the only way they reach the document.
//
// The session owns the document, the table model over its frame table, the flag that the table
// changed since the current signal was synthesized, the making of the current signal (on a
// worker, and only after a change), and the document-wide commands (undo, redo, revert, the
// three play commands, save audio) with their enabling rules. It turns every change into
// signals the windows observe. Windows share the session (std::shared_ptr; a window opening
// another passes on shared_from_this()) and never hold each other, so the document outlives
// every window that shows it, whatever order they close in.
class DocumentSession : public QObject, public std::enable_shared_from_this<DocumentSession> {
  Q_OBJECT

public:
  // `untitledName` names the document until it has a file ("Untitled", "Untitled 2", ...).
  explicit DocumentSession(std::unique_ptr<MyDocument> document,
                           const QString& untitledName = QString());
  ~DocumentSession() override;

  // The document's name as its windows show it: the file's name, or the untitled name.
  QString displayName() const;

  MyDocument& document() { return *m_document; }
  const MyDocument& document() const { return *m_document; }
  FrameTableModel& tableModel() { return *m_model; }
  // The pitch tracks and spectrograms of the document's channels, shared by every view.
  AnalysisCache& analyses() { return m_analyses; }

  // The frame table's columns as they are now; cells are reached through them by address.
  const FrameColumns& columns() const { return m_columns; }
  // The cell at `address` of the present table; null when there is none.
  std::optional<ImageAndTextCell> cell(CellAddress address) const;

  // 1 when the frame table changed since the current signal was last synthesized.
  std::uint8_t _bSynthesize = 0;

  // Runs a table operation that returns what it changed (a TableUpdate), and tells the windows.
  // A VeltranoError it throws is shown in an alert with the one button `buttonText`; false then.
  template <class Operation> bool edit(Operation&& operation, const QString& buttonText);
  // Runs any operation on the document the same way, without a TableUpdate.
  template <class Operation> bool attempt(Operation&& operation, const QString& buttonText);
  // Tells the windows what an operation changed and marks the table for synthesis.
  void apply(const TableUpdate& update);
  // Cells changed in place (a drawing stroke): every cell is redrawn, the table marked for
  // synthesis and the document as changed.
  void refreshTable();
  // The frame table was laid out anew by something other than the session's own commands (the
  // display settings): the windows read it again.
  void tableWasRebuilt();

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
  // What a play command does once its delay is over, for the play that `ticket` names (a later
  // command supersedes it). False when the channel has nothing to play.
  bool PlayDocument(int channel, AudioPlayer::Generation ticket);
  // Loads the recording at `path` as the document's model; the table stays as it is, unless the
  // model lasts longer or shorter and the user, asked, has it laid out over the model's length
  // (one undoable edit). False, and the user told, when the file is no recording.
  bool loadModel(const std::filesystem::path& path);
  // File > Save Audio...: asks where to write the current signal, proposing
  // proposedSynthesisAudioPath() of the document's file.
  void fileSaveAudio();
  // Writes the current signal as a 16-bit WAV file; false (and the user told) on failure. A path
  // that is the model recording or parameter file of an open document is refused, with an alert
  // that names it.
  bool saveAudioTo(const QString& path);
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
  // The changed mark or a command's enabling rule may differ.
  void documentChanged();
  // A passing note for a status bar (for example: no audio device).
  void statusMessage(const QString& message);
  // The current signal is being synthesized (true), or that run is over (false).
  void synthesisRunning(bool running);
  void columnSelectionRequested(int column);

private:
  void addAction(const QString& title, const char* name, void (DocumentSession::*command)(),
                 const QList<QKeySequence>& shortcuts = {});
  void markForSynthesis();
  void restored();
  void revertNow();
  void askToLayOutOverTheModel();
  void startSynthesis();
  void installSignal(SynthesisResult result);
  void synthesisFailed(const VeltranoError& error);
  void startPlayback(int channel, AudioPlayer::Generation ticket);

  std::unique_ptr<MyDocument> m_document;
  AnalysisCache m_analyses; // goes before the document, its runs joined
  QString m_untitledName;
  FrameColumns m_columns;
  FrameTableModel* m_model;
  std::function<std::vector<std::filesystem::path>()> m_otherDocumentFiles;
  QList<QAction*> m_actions;
  std::vector<QPointer<QWidget>> m_windows;

  // Counts the table's changes, so that a synthesis knows whether it is still up to date.
  std::uint64_t m_edits = 0;
  std::uint64_t m_synthesizedEdits = 0;
  std::vector<std::function<void()>> m_afterSynthesis;
  AnalysisJob<SynthesisResult> m_synthesis;
  AnalysisJob<std::string> m_playback; // the device's error, empty when it plays
};

template <class Operation>
bool DocumentSession::attempt(Operation&& operation, const QString& buttonText) {
  try {
    operation();
    return true;
  } catch (const VeltranoError& error) {
    alert(error, buttonText);
    emit documentChanged();
    return false;
  }
}

template <class Operation>
bool DocumentSession::edit(Operation&& operation, const QString& buttonText) {
  return attempt([&] { apply(operation()); }, buttonText);
}
