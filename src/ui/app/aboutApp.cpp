/*
 * Builds the whole dialog in its constructor; as it deletes itself on closing, it must be created
 * with new and not used after that.
 */
#include "aboutApp.h"

#include "document/Version.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

aboutApp::aboutApp(QWidget* parent) : QDialog(parent), _version(new QLabel(this)) {
  setWindowTitle(tr("About Veltrano"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(tr("Veltrano: a workstation for Klatt formant synthesis"), this);
  _version->setObjectName(QStringLiteral("_version"));
  // The length is passed along, so the text need not end in a null character.
  _version->setText(QString::fromLatin1(gstrVersion.data(), gstrVersion.size()));
  _version->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
  layout->addWidget(_version);
  // Enter presses the default Close; Escape closes any dialog.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  closeButton = buttons->button(QDialogButtonBox::Close);
  closeButton->setDefault(true);
  // Close has the reject role in a button box, so a click arrives as rejected(), not accepted().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}
