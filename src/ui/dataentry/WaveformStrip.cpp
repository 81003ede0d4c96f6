/*
 * Draws one signal's samples over the time range shared with the window's other views. Changes of
 * the range or of this channel only schedule a repaint, and each paint reads the samples from the
 * session again, so the strip holds no copy of them.
 */
#include "WaveformStrip.h"

#include "BlankView.h"
#include "plot/TimeStrips.h"
#include "ui/common/SharedTimeRange.h"
#include "ui/document/DocumentSession.h"
#include "ui/qtcanvas/QtCanvas.h"

#include <QPainter>
#include <algorithm>

WaveformStrip::WaveformStrip(std::shared_ptr<DocumentSession> session, int channel,
                             std::shared_ptr<SharedTimeRange> range, QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_channel(channel),
      m_range(std::move(range)) {
  connect(m_range.get(), &SharedTimeRange::visibleChanged, this, [this] { update(); });
  connect(m_session.get(), &DocumentSession::channelChanged, this, [this](int changed) {
    if (changed == m_channel) update();
  });
}

void WaveformStrip::drawStrip(TextCanvas& canvas) const {
  const Rect bounds = drawBlankView(canvas, width(), height());
  const Channels& signal = m_session->document().getChannel(m_channel);
  if (!signal.m_hData) return;
  const std::span<const float> all = signal.m_hData->as<float>();
  // A negative length counts as none, and the shorter of length and buffer wins: a length of 1200
  // over 1000 samples draws 1000.
  const auto count = static_cast<std::size_t>(std::max(0.0, signal.m_dwFileLength));
  DrawWaveform(canvas, all.first(std::min(all.size(), count)), signal.m_dSampleRate, bounds,
               m_range->visible());
}

void WaveformStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QtCanvas canvas(painter);
  drawStrip(canvas);
}
