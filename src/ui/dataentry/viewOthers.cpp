#include "viewOthers.h"

#include "document/MyDocument.h"

viewOthers::viewOthers(std::shared_ptr<DocumentSession> session, QWidget* parent)
    : ParameterDrawingView(std::move(session),
                           {{kA1F, "a1f", "A1F", std::nullopt, std::nullopt},
                            {kA2F, "a2f", "A2F", std::nullopt, std::nullopt},
                            {kA3F, "a3f", "A3F", std::nullopt, std::nullopt},
                            {kA4F, "a4f", "A4F", std::nullopt, std::nullopt},
                            {kA5F, "a5f", "A5F", std::nullopt, std::nullopt},
                            {kAV, "av", "AV", std::nullopt, std::nullopt},
                            {kAPV, "apv", "APV", std::nullopt, std::nullopt}},
                           {.fullScale = 90, .showsActiveOnly = true}, parent) {}

// The grid is labelled up to 80 dB although the scale reaches 90.
ParameterDrawingView::ValueGrid viewOthers::valueGrid(const AnalysisSettings&) const {
  return {0, 80, 20};
}

RGBAColor viewOthers::traceColor(const MyDocument&) const {
  return RGBAColor::black();
}
