#pragma once

#include <QMainWindow>
#include <memory>

class DocumentSession;
class FFTLPCView;
class QButtonGroup;
class QGroupBox;

// The FFT/LPC window of one frame of a document: its view, and the choice between the synthesis
// and the model side by side or overlaid, shown only when the document has a model. The choice
// is remembered in the document's m_nSidebySide (1: side by side) for the next window.
class FFTLPCController : public QMainWindow {
  Q_OBJECT

public:
  // The window's content as it opens, and where it opens: 10 pixels from the screen's left
  // edge, its bottom 300 pixels above the screen's bottom.
  static constexpr int kOpeningWidth = 800;
  static constexpr int kOpeningHeight = 400;
  static constexpr int kOpeningLeft = 10;
  static constexpr int kOpeningBottomFromScreenBottom = 300;

  // _analysisFFTLPC: closes every FFT/LPC window of the document and opens one for the frame in
  // table column `column` (1 ... N), titled "FFT/LPC:: " and the document's name, in front.
  // Null when it could not be opened, the reason shown in an alert on the document's window.
  static FFTLPCController* open(DocumentSession& session, int column);

  FFTLPCController(std::shared_ptr<DocumentSession> session, int column, QWidget* parent = nullptr);

  FFTLPCView& view() const { return *_FFTLPCView; }
  // The display choice: row 0 side by side, row 1 overlaid (their tags are the display types).
  QGroupBox& displayGroup() const { return *_groupDisplay; }
  QButtonGroup& displayChoice() const { return *m_displayChoice; }

  // A row of the display choice was chosen.
  void actionFFTLPCdisplay(int row);

  // File > Export Picture...: asks for a file, then writes the view's drawing there.
  void exportPicture();
  // Writes the view's drawing to `path` as PNG (at the view's size), SVG or PDF (at the print
  // size of the FFT/LPC settings); a failure is shown in an alert. True when written.
  bool exportPictureTo(const QString& path);

protected:
  // Follows the resizes of the window's content.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildMenus();
  void windowDidLoad();
  // Lays the view and the display choice out in content of that size.
  void specialWindowDidResize(const QSize& content);

  std::shared_ptr<DocumentSession> m_session;
  FFTLPCView* _FFTLPCView;
  QGroupBox* _groupDisplay;
  QButtonGroup* m_displayChoice;
};
