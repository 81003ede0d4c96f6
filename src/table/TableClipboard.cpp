/*
 * Turns a block of table cells into tab-separated text and such text back into cells. A paste runs
 * in two passes: the first collects the fields that land on a frame cell, the second parses and
 * stores them. The undo step is recorded between the two, before the first write. Interpolation,
 * when switched on, follows once all values are stored, and the notes on refused and clamped
 * fields are added last.
 */
#include "TableClipboard.h"

#include "TableInterpolation.h"
#include "TableRows.h"
#include "TypedEdit.h"
#include "document/IntegerText.h"
#include "document/TextPieces.h"

#include <algorithm>
#include <vector>

namespace {

// Lines are split at the newline alone, so text with CR LF line ends would leave the CR in each
// line's last field.
std::string_view withoutCarriageReturn(std::string_view line) {
  return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

std::string counted(int count, const std::string& one, const std::string& many) {
  return count == 1 ? "1 " + one : std::to_string(count) + " " + many;
}

} // namespace

std::string copiedCells(const MyDocument& document, IndexSpan rows, IndexSpan columns) {
  const FrameColumns frames(document);
  const int firstColumn = std::max(columns.first, 1);
  // A span of the header alone (0 to 0) gives columns 1 to 0: no cell is written, but each row
  // still adds its newline.
  const int lastColumn = std::min(columns.last, frames.count() - 1);
  std::string text;
  for (int row = std::max(rows.first, 0); row <= std::min(rows.last, kParameterCount - 1); ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (column > firstColumn) text += '\t';
      text += document._dataTableDictionary.text({.frame = column, .parameter = row});
    }
    text += '\n';
  }
  return text;
}

TableUpdate pasteCells(MyDocument& document, std::string_view text, CellAddress topLeft) {
  struct Field {
    CellAddress address;
    std::string_view text;
  };
  TableRows table(document);
  std::vector<Field> fields;
  std::vector<std::string_view> lines = piecesOf(text, '\n');
  // Text that ends in a newline, as copiedCells writes it, leaves an empty piece after it that is
  // no row.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string_view> values = piecesOf(withoutCarriageReturn(lines[i]), '\t');
    for (std::size_t j = 0; j < values.size(); ++j) {
      // Added in 64 bits, so a long text cannot overflow the index before the range test. With
      // topLeft at frame 3, field j = 2 goes to frame 5.
      const std::int64_t row = std::int64_t{topLeft.parameter} + static_cast<std::int64_t>(i);
      const std::int64_t column = std::int64_t{topLeft.frame} + static_cast<std::int64_t>(j);
      if (values[j].empty() || row < 0 || row >= kParameterCount || column < 1 ||
          column >= table.columnCount())
        continue;
      fields.push_back(
          {{static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)}, values[j]});
    }
  }
  // Leaves before saveUndo, so a paste that reaches no cell adds no undo step.
  if (fields.empty()) return {};

  document.saveUndo();
  const Channels& channel = document.getChannel(kCurrentChannel);
  int refused = 0;
  int clamped = 0;
  for (const Field& field : fields) {
    const CellAddress cell = table.checkedAddress(field.address);
    const std::optional<std::int32_t> value = wholeNumberIn(field.text);
    if (!value) {
      ++refused;
      continue;
    }
    // storeTypedValue returns a text when it had to change the value; each non-empty one counts as
    // one clamped field.
    clamped += !storeTypedValue(table.table(), cell, *value, channel).empty();
  }
  TableUpdate update{.view = TableUpdate::View::Reload, .synthesize = true};
  // The WithinEdit form records no second undo step. Its result replaces the whole update, so the
  // notes must be added after this.
  if (channel.m_bDoInterpolate == 1)
    update = TableInterpolation(document).interpolateAllWithinEdit();
  std::vector<std::string> notes;
  if (refused > 0)
    notes.push_back(counted(refused, "pasted field is", "pasted fields are") +
                    " not a whole number: those cells keep their values");
  if (clamped > 0)
    notes.push_back(counted(clamped, "pasted value was", "pasted values were") +
                    " kept within the parameter's range");
  for (const std::string& note : notes)
    update.note += (update.note.empty() ? "" : "; ") + note;
  return update;
}
