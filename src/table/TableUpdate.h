#pragma once

#include "FrameColumns.h"

#include <string>

// What the windows have to do after an operation changed the document.
struct TableUpdate {
  enum class View {
    Unchanged, // nothing to redraw
    Cell,      // redraw the edited cell
    Reload,    // reload and redraw every cell
    Columns,   // the frame columns changed: make them again from the frame table, then reload
  };

  View view = View::Unchanged;
  CellAddress cell{};                 // the edited cell, for View::Cell
  bool synthesize = false;            // the table changed since the last synthesis
  bool closeDataEntryWindows = false; // their views no longer match the time grid
  bool synthesizeNow = false;         // the current signal must follow the new grid at once
  std::string note = {}; // a passing word for the status bar (a refused or clamped value), or none

  bool operator==(const TableUpdate&) const = default;
};
