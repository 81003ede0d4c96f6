#pragma once

#include "ui/app/mainWindowController.h"
#include "ui/document/DocumentSession.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

// What a window test leaves behind: every document window closed without a question about its
// unsaved changes, and the windows deleted.
inline void closeDocumentWindowsUnasked() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<mainWindowController*>(widget))
      window->session().discardChanges();
  QApplication::closeAllWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
