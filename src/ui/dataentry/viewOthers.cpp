#include "viewOthers.h"

#include "DrawingTracks.h"
#include "document/MyDocument.h"

viewOthers::viewOthers(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : ParameterDrawingView(std::move(session), amplitudeTracks(false),
                           {.fullScale = 90, .showsActiveOnly = true, .unit = "dB"}, parent) {}

// The grid is labelled up to 80 dB although the scale reaches 90.
ParameterDrawingView::ValueGrid viewOthers::valueGrid(const AnalysisSettings&) const {
  return {0, 80, 20};
}

RGBAColor viewOthers::traceColor(const MyDocument&) const {
  return RGBAColor::black();
}
