/*
 * Sets up a file dialog on the heap and returns it unopened, so nothing here waits for the user's
 * choice.
 */
#include "FileChooser.h"

QFileDialog* existingFileChooser(QWidget* parent, const QString& title,
                                 const QStringList& nameFilters) {
  auto* panel = new QFileDialog(parent, title);
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setFileMode(QFileDialog::ExistingFile);
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setWindowModality(Qt::WindowModal);
  panel->setNameFilters(nameFilters);
  return panel;
}
