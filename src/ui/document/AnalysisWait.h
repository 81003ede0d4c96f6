#pragma once

#include <QObject>
#include <functional>

class AnalysisCache;

// One view's wait for an analysis of its document's cache. wait() starts it: `take` is called
// from the event loop (never from within wait(), so that a result always arrives after the
// request, as a computed one does) and again whenever the cache has a new result of the
// channel, until it returns true: it found the result, or the failure, in the cache and took
// it.
class AnalysisWait : public QObject {
  Q_OBJECT

public:
  AnalysisWait(AnalysisCache& cache, std::function<bool()> take, QObject* parent = nullptr);

  void wait(int channel);
  // The result is no longer wanted (the view is being resized).
  void stop() { m_waiting = false; }
  bool isWaiting() const { return m_waiting; }

private:
  void tryTake();

  std::function<bool()> m_take;
  int m_channel = 0;
  bool m_waiting = false;
};
