#pragma once

#include <QTableView>

class ParameterRangesModel;
struct ParameterRanges;

// The range editor's table: all 48 parameters, 14 px a row, with their name, minimum, maximum,
// default and description; the description's tool tip is the definition text.
class parametersTableView : public QTableView {
  Q_OBJECT

public:
  static constexpr int kRowHeight = 14;

  explicit parametersTableView(QWidget* parent = nullptr);

  // Shows `ranges` (those in use, or the factory ones for the Reset button) in place of what
  // the table held.
  void setup(const ParameterRanges& ranges);
  // What the table holds now, edits included.
  const ParameterRanges& ranges() const;

private:
  ParameterRangesModel* m_model;
};
