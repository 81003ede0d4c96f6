#pragma once

#include <QScrollBar>

class SharedTimeRange;

// A horizontal scroll bar over a window's shared time range: its handle is the visible span
// within the whole length (in whole ms), and moving it scrolls the views. It is disabled while
// everything is shown.
class TimeRangeScrollBar : public QScrollBar {
  Q_OBJECT

public:
  TimeRangeScrollBar(SharedTimeRange& range, QWidget* parent);

private:
  void follow();
  void scrollTo(int startMS);

  SharedTimeRange& m_range;
  bool m_following = false;
};
