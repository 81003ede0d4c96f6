/*
 * The constructor puts a button row at the bottom and addContent() stacks a sheet's controls above
 * it. OK, Cancel and reject() all end in done() with one of two codes, and the callback given to
 * showInWindow() runs only for kOK.
 */
#include "SettingsSheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

SettingsSheet::SettingsSheet(const QString& title, const QString& defaultTitle, QWidget* parent)
    : QDialog(parent), m_layout(new QVBoxLayout(this)), m_buttons(new QHBoxLayout),
      m_ok(new QPushButton(tr("OK"), this)), m_cancel(new QPushButton(tr("Cancel"), this)) {
  setWindowTitle(title);
  setWindowModality(Qt::WindowModal);
  m_layout->addLayout(m_buttons);
  if (!defaultTitle.isEmpty()) {
    m_default = new QPushButton(defaultTitle, this);
    m_buttons->addWidget(m_default);
    connect(m_default, &QPushButton::clicked, this, [this] { defaultSetting(); });
  }
  m_buttons->addStretch();
  m_buttons->addWidget(m_cancel);
  m_buttons->addWidget(m_ok);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &SettingsSheet::oktButton);
  connect(m_cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
}

void SettingsSheet::addContent(QLayout* content) {
  // The button row is the last item, so with only that row present the count is 1 and the content
  // goes in at index 0.
  m_layout->insertLayout(m_layout->count() - 1, content);
}

void SettingsSheet::oktButton() {
  if (mayConfirm()) done(kOK);
}

void SettingsSheet::showInWindow(QWidget* window, std::function<void()> confirmed) {
  // Passing the flags on keeps the sheet a window of its own; setParent() with a parent alone
  // would embed it.
  setParent(window, windowFlags());
  setAttribute(Qt::WA_DeleteOnClose);
  connect(this, &QDialog::finished, this, [confirmed = std::move(confirmed)](int code) {
    if (code == kOK && confirmed) confirmed();
  });
  open();
}
