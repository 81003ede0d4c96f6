#include "FFTLPCView.h"

#include "analysis/FFTLPCRequest.h"
#include "document/MyDocument.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace {

// The view sits this far inside the window's content, and leaves this much of its height to
// the display choice and the margins below it.
constexpr int kInset = 5;
constexpr int kWidthMargin = 10;
constexpr double kHeightMargin = 26.0;
constexpr int kControlsHeight = 50;

} // namespace

FFTLPCView::FFTLPCView(std::shared_ptr<DocumentSession> session, int column, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_column(column),
      m_resizeSettled([this] { return isRecalculating(); }) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&m_resizeSettled, &AnalysisViewProgress::settled, this, &FFTLPCView::DoAnalysisOperation);
  // The curves follow the signals: a new synthesis (after an edit and a play) or model.
  connect(m_session.get(), &DocumentSession::channelChanged, this, [this](int channel) {
    if (channel == kCurrentChannel || channel == kModelChannel) DoAnalysisOperation();
  });
  // New analysis settings give new curves.
  connect(m_session.get(), &DocumentSession::analysisSettingsChanged, this,
          &FFTLPCView::DoAnalysisOperation);
  // The scales, colours and grids are read at every drawing.
  connect(m_session.get(), &DocumentSession::documentChanged, this, qOverload<>(&QWidget::update));
}

void FFTLPCView::setup(int type) {
  m_nDisplayType = type;
  DoAnalysisOperation();
}

void FFTLPCView::setPosition(const QSize& frame) {
  const int height = static_cast<int>(std::trunc(frame.height() - kHeightMargin)) - kControlsHeight;
  setGeometry(kInset, kInset, frame.width() - kWidthMargin, height);
}

void FFTLPCView::DoAnalysisOperation() {
  m_resizeSettled.endLiveResize();
  // The rectangles follow the view at once; the curves they show until the new ones come are
  // the last run's, mapped onto them.
  m_layout = SetupDisplay(width(), height());
  update();
  // The inputs are copied now: the run reads nothing of the document.
  FFTLPCRequest request = fftlpcRequest(m_session->document(), m_column, m_layout.m_nDisplayRange);
  m_analysis.start(
      [request = std::move(request)](std::stop_token stop) { return computeFFTLPC(request, stop); },
      [this](FFTLPCSpectra spectra) { installResult(std::move(spectra)); },
      [this](const VeltranoError& error) { analysisFailed(error); });
}

void FFTLPCView::installResult(FFTLPCSpectra spectra) {
  m_spectra = std::move(spectra);
  update();
  emit analysed();
}

void FFTLPCView::analysisFailed(const VeltranoError& error) {
  // The window shows no curves, and the user is told why.
  installResult(FFTLPCSpectra{});
  m_session->alert(error, QStringLiteral("OK"));
}

void FFTLPCView::drawRect(TextCanvas& canvas) const {
  const MyDocument& document = m_session->document();
  drawFFTLPCView(canvas, m_layout, m_spectra, modelLoaded(document), m_nDisplayType,
                 document.m_analysis);
}

void FFTLPCView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Until a resize has settled the picture keeps its size; the rest of the view is white.
  painter.fillRect(rect(), Qt::white);
  QtCanvas canvas(painter);
  drawRect(canvas);
}

void FFTLPCView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Back at the size of the last analysis there is nothing to do again.
  if (event->size() == QSize(m_layout.m_nDisplayRange, m_layout.m_nDisplayVerticalRange))
    m_resizeSettled.endLiveResize();
  else
    m_resizeSettled.resized();
}
