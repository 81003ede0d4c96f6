/*
 * Retries a view's take callback, first from the event loop and then at each result for its
 * channel, until it succeeds.
 */
#include "AnalysisWait.h"

#include "AnalysisCache.h"

AnalysisWait::AnalysisWait(AnalysisCache& cache, std::function<bool()> take, QObject* parent)
    : QObject(parent), m_take(std::move(take)) {
  connect(&cache, &AnalysisCache::analysisReady, this, [this](int channel) {
    if (channel == m_channel) tryTake();
  });
}

void AnalysisWait::wait(int channel) {
  m_channel = channel;
  m_waiting = true;
  QMetaObject::invokeMethod(this, &AnalysisWait::tryTake, Qt::QueuedConnection);
}

void AnalysisWait::tryTake() {
  // A queued call can still arrive after stop().
  if (m_waiting && m_take()) m_waiting = false;
}
