#pragma once

#include "document/TextGrid.h"

#include <QWidget>
#include <memory>

class SharedTimeRange;
class TextCanvas;

// One tier of the model's segmentation as a labelled strip under a data-entry window's views,
// over the time range they share (ms from the start of the recording). A click on an interval
// selects its time range and shows it.
class AnnotationStrip : public QWidget {
  Q_OBJECT

public:
  AnnotationStrip(AnnotationTier tier, std::shared_ptr<SharedTimeRange> range, QWidget* parent);

  // The strip's picture: white with an outline, then the tier.
  void drawStrip(TextCanvas& canvas) const;

  static constexpr int kHeight = 20;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  AnnotationTier m_tier;
  std::shared_ptr<SharedTimeRange> m_range;
};
