#pragma once

#include "FrameColumns.h"
#include "Selection.h"
#include "TableUpdate.h"
#include "document/MyDocument.h"

#include <string>
#include <string_view>

// Cells as tab-separated text, for copy and paste between the table and other programs: one
// line per parameter row, one field per frame.

// The texts of the cells of rows rows.first ... rows.last in frame columns columns.first ...
// columns.last (the header column is left out), as the table shows them.
std::string copiedCells(const MyDocument& document, IndexSpan rows, IndexSpan columns);

// Pastes `text` with its first field at `topLeft`: field j of line i goes to frame
// topLeft.frame + j of row topLeft.parameter + i through the typed-edit rules (clamped, anchored
// with the anchor switch on). Empty fields and fields outside the table are left out; fields that
// are not whole numbers leave their cells as they were, and the note says how many. One undo
// step, or none when no field reaches a cell; with the interpolation switch on the table is
// interpolated once, as part of the same step, as after typing.
TableUpdate pasteCells(MyDocument& document, std::string_view text, CellAddress topLeft);
