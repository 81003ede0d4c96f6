#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class TextCanvas;

// The one resize and progress behaviour of the analysis views. While a view is being resized
// (resized() again and again) it is in a live resize: it shows only its outline and wants no
// analysis; once no resize has come for kSettleMS, settled() asks it to analyse again for the
// size the resize left. While its analysis computes it says "computing..." in its middle.
class AnalysisViewProgress : public QObject {
  Q_OBJECT

public:
  static constexpr int kSettleMS = 250;

  // `computing` says whether the view's analysis is on the way.
  explicit AnalysisViewProgress(std::function<bool()> computing, QObject* parent = nullptr);

  // A resize step: starts the live resize, or makes it last kSettleMS more.
  void resized();
  bool inLiveResize() const { return m_inLiveResize; }
  // Ends a live resize at once (the view was set up again for its size).
  void endLiveResize();

  bool isComputing() const { return m_computing(); }
  // "computing..." in the middle of a width x height view, while its analysis computes.
  void drawComputingNote(TextCanvas& canvas, int width, int height) const;

signals:
  void settled();

private:
  std::function<bool()> m_computing;
  QTimer m_settle;
  bool m_inLiveResize = false;
};
