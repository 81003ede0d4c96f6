#pragma once

#include <QDialog>
#include <functional>

class QBoxLayout;
class QLayout;
class QPushButton;

// What every settings sheet shares: it is window-modal over the window it was opened on, ends
// with 1000 on OK and 1001 on Cancel (Escape and closing it too), and its Default button, when
// it has one, puts defaults into the controls only.
class SettingsSheet : public QDialog {
  Q_OBJECT

public:
  static constexpr int kOK = 1000;
  static constexpr int kCancel = 1001;

  void reject() override { done(kCancel); }

  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }
  // Null for a sheet without one.
  QPushButton* defaultButton() const { return m_default; }

  // Opens the sheet window-modally over `window` and returns at once; `confirmed` runs when it
  // ends with OK, before any other receiver of finished() sees the code. The sheet deletes
  // itself once closed.
  void showInWindow(QWidget* window, std::function<void()> confirmed);

protected:
  // `defaultTitle` names the Default button; none when empty.
  SettingsSheet(const QString& title, const QString& defaultTitle, QWidget* parent);

  // Adds `content` above the buttons.
  void addContent(QLayout* content);
  // The row of buttons at the bottom; a sheet may add buttons of its own at its start.
  QBoxLayout* buttonRow() const { return m_buttons; }
  // Put the defaults into the controls.
  virtual void defaultSetting() {}
  // Whether OK may end the sheet; a sheet that refuses says why itself.
  virtual bool mayConfirm() { return true; }

private:
  void oktButton();

  QBoxLayout* m_layout;
  QBoxLayout* m_buttons;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  QPushButton* m_default = nullptr;
};
