#pragma once

#include "Canvas.h"
#include "document/AnalysisSettings.h"
#include "dsp/SpectrumAnalysis.h"

#include <array>
#include <cstdint>

// The drawing of the FFT/LPC window: the short-time spectra and LPC envelopes of the synthesis
// and the model at one frame, with their frequency and level grids. The scales, colours and
// grids come from the analysis settings at every drawing.

// m_nDisplayType 0: the synthesis and the model side by side; anything else overlays them.
inline constexpr int kSideBySide = 0;
inline constexpr int kOverlay = 1;

// The curves' colours (the view's m_FFTColor and m_LPCColor) as 16-bit components: the
// spectrum black, the envelope blue.
inline constexpr RGBColor kFFTColor = {0, 0, 0};
inline constexpr RGBColor kLPCColor = {0, 0, 65535};

// The colours of one channel's spectrum and envelope. Overlaid, the model keeps its own (red and
// magenta) so that it tells apart from the synthesis; a legend names both.
struct CurveColours {
  RGBColor fft;
  RGBColor lpc;
};
inline constexpr CurveColours kSynthesisColours = {kFFTColor, kLPCColor};
inline constexpr CurveColours kModelColours = {{65535, 0, 0}, {65535, 0, 65535}};

// SetupDisplay: the rectangles of a view of W x H pixels. [0] is the whole view; [1] and [2]
// the left and right halves of W - 20 pixels, 20 apart.
struct FFTLPCLayout {
  std::int32_t m_nDisplayRange = 0;         // W, the number of display points
  std::int32_t m_nDisplayVerticalRange = 0; // H
  Rect m_crClientRect{};
  std::array<Rect, 3> m_crDisplayRect{};
};
FFTLPCLayout SetupDisplay(int width, int height);

// A 16-bit colour as the platform takes it unscaled: 0 stays 0, anything else is full, opaque.
RGBAColor platformColor(const RGBColor& color);

// DrawFFTLPCGraph: one channel's curves in r, pixel i of r showing display point
// trunc(i * W / width of r) of the W = displayPoints points, then the frequency grid and the
// level grid. Without a channel (no samples) only the grids that do not depend on its levels.
// In the relative scale a point on or below the bottom edge is left out; in the absolute scale
// (m_bFFTAbsolute) the levels stand on a range of m_nFFTAbsoluteRange + 20 dB, 20 dB above the
// bottom edge. Each curve is an open polyline through its points. A curve that is not drawable
// gets no points.
void DrawFFTLPCGraph(TextCanvas& canvas, const ChannelSpectrum* channel, Rect r, int displayPoints,
                     const AnalysisSettings& settings,
                     const CurveColours& colours = kSynthesisColours);

// drawRect: the whole view on white. Without a model, the synthesis in the whole view;
// with one, side by side (labelled "Synthesized" and "Model") or overlaid with a legend, by
// displayType.
void drawFFTLPCView(TextCanvas& canvas, const FFTLPCLayout& layout, const FFTLPCSpectra& spectra,
                    bool modelLoaded, int displayType, const AnalysisSettings& settings);

// The view's size in the window as it opens (800 x 400), which the command line's picture
// takes by default.
inline constexpr int kOpeningViewWidth = 790;
inline constexpr int kOpeningViewHeight = 324;

// The display type that the remembered choice stands for: m_nSidebySide 1 is side by side.
inline int displayTypeOf(const AnalysisSettings& settings) {
  return 1 - settings.m_nSidebySide;
}
