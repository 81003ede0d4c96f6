#pragma once

#include <QObject>
#include <functional>

// How a background thread tells an object on another thread that there is something to
// collect: ring() (from any thread) makes the event loop of the mailbox's thread call
// `collect`. Nothing but the request crosses the threads here; what is collected is handed over
// under a lock of the caller's, where a race detector can see the hand-over.
class JobMailbox : public QObject {
  Q_OBJECT

public:
  explicit JobMailbox(std::function<void()> collect) : m_collect(std::move(collect)) {}

  void ring() { QMetaObject::invokeMethod(this, "collect", Qt::QueuedConnection); }

private slots:
  void collect() { m_collect(); }

private:
  std::function<void()> m_collect;
};
