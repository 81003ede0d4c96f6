#include "CsvRows.h"

#include <charconv>

namespace {

// Room for the longest "%g" text of six digits ("-1.23457e-308") and of a 64-bit integer.
constexpr int kFieldChars = 24;
constexpr int kStreamPrecision = 6;

} // namespace

CsvRows::CsvRows(std::string header) : m_text(std::move(header)) {
  m_text += '\n';
}

void CsvRows::separate() {
  if (m_rowStarted) m_text += ',';
  m_rowStarted = true;
}

void CsvRows::add(double value) {
  separate();
  char field[kFieldChars];
  // to_chars with a precision is printf's "%.*g" in the C locale, which a stream of default
  // flags uses.
  m_text.append(field, std::to_chars(field, field + kFieldChars, value, std::chars_format::general,
                                     kStreamPrecision)
                           .ptr);
}

void CsvRows::add(std::int64_t value) {
  separate();
  char field[kFieldChars];
  m_text.append(field, std::to_chars(field, field + kFieldChars, value).ptr);
}

void CsvRows::endRow() {
  m_text += '\n';
  m_rowStarted = false;
}

void CsvRows::writeTo(std::ostream& out) const {
  out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
}
