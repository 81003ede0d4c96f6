#pragma once

#include "document/MyDocument.h"
#include "table/TableUpdate.h"
#include "ui/document/DocumentSession.h"

#include <string>

// A test's setup changes the document the one way a window may: through its session, which then
// tells the windows `update`.
template <class Change>
void changeDocument(DocumentSession& session, Change&& change, TableUpdate update = {}) {
  session.edit([&](MyDocument& document) {
    change(document);
    return update;
  });
}

// Cells written in place, as a stroke's release announces them: every view redraws, the table is
// to be synthesized again and the document has unsaved changes.
inline void rewriteCells(DocumentSession& session) {
  changeDocument(session,
                 [](MyDocument& document) { document.updateChangeCount(MyDocument::Change::Done); },
                 {.view = TableUpdate::View::Reload, .synthesize = true});
}

// The document's parameter file as a save writes it, without marking the document.
inline std::string parameterTextOf(const MyDocument& document) {
  MyDocument copy = document;
  return copy.Save_STK_FileType50(1);
}
