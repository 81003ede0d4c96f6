#pragma once

#include <cstdint>
#include <ostream>
#include <string>

// The rows of a command's comma-separated results, built as one text and written at once: the
// numbers read as a default-formatted stream writes them (six significant digits, "%g"), without
// a stream's formatting and locale work for every field.
class CsvRows {
public:
  explicit CsvRows(std::string header);

  // One field of the current row; a field other than a row's first comes after a comma.
  void add(double value);
  void add(std::int64_t value);
  // Ends the current row.
  void endRow();

  void writeTo(std::ostream& out) const;

private:
  void separate();

  std::string m_text;
  bool m_rowStarted = false;
};
