/*
 * Keeps a scroll bar and the shared range in step both ways: follow() copies the range into the
 * bar, and scrollTo() shifts the range when the bar moves.
 */
#include "TimeRangeScrollBar.h"

#include "SharedTimeRange.h"

#include <algorithm>
#include <cmath>

namespace {

// A click in the trough pages by the span; an arrow steps a tenth of it.
constexpr int kStepsPerPage = 10;

} // namespace

TimeRangeScrollBar::TimeRangeScrollBar(SharedTimeRange& range, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), m_range(range) {
  connect(&m_range, &SharedTimeRange::visibleChanged, this, &TimeRangeScrollBar::follow);
  connect(this, &QScrollBar::valueChanged, this, &TimeRangeScrollBar::scrollTo);
  follow();
}

void TimeRangeScrollBar::follow() {
  const VisibleRange& visible = m_range.visible();
  const int span = static_cast<int>(std::lround(visible.spanMS()));
  // The setters below can emit valueChanged, and without the flag scrollTo() would write the
  // rounded start back, moving a range at 100.4 ms to 100.
  m_following = true;
  // The last value is where the span's end meets the length's: 1000 ms with 250 shown gives 750.
  setRange(0, static_cast<int>(std::lround(visible.lengthMS())) - span);
  setPageStep(span);
  setSingleStep(std::max(1, span / kStepsPerPage));
  setValue(static_cast<int>(std::lround(visible.startMS())));
  setEnabled(!visible.showsAll());
  m_following = false;
}

void TimeRangeScrollBar::scrollTo(int startMS) {
  if (m_following) return;
  const VisibleRange& visible = m_range.visible();
  m_range.show(visible.scrolledBy(startMS - visible.startMS()));
}
