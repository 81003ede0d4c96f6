#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

// A window-modal chooser of one existing file over `parent`, in Qt's own dialog (the same on
// every desktop and under test), titled `title` and offering `nameFilters`; it deletes itself
// once closed. The caller connects fileSelected and opens it.
QFileDialog* existingFileChooser(QWidget* parent, const QString& title,
                                 const QStringList& nameFilters);
