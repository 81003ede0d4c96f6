/*
 * Turns the bytes of a Praat text object into a sequence of values: quoted texts, flags in angle
 * brackets and numbers. The constructor converts the encoding once; next then moves m_at and
 * m_line forward through m_text, passing over labels, comments and bracketed indices, so labelled
 * and bare layouts read alike. Callers take values in file order, with readHeader first and
 * expectEnd last. A mismatch throws a VeltranoError that names the line.
 */
#include "PraatText.h"

#include "StkText.h"
#include "VeltranoError.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

[[noreturn]] void refuseLine(const std::string& errorName, int line, const std::string& reason) {
  throw VeltranoError(errorName, "line " + std::to_string(line) + ": " + reason);
}

// The leading byte carries the length and the top bits, and each further byte carries six bits.
// For example 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16 after its byte-order mark, as UTF-8.
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian, const std::string& errorName) {
  // The loop below reads two bytes at a time, so an even size is what keeps its second index
  // inside the text.
  if (bytes.size() % 2 != 0) refuseLine(errorName, 1, "the UTF-16 text has an odd number of bytes");
  std::string out;
  out.reserve(bytes.size() / 2);
  int line = 1;
  const auto unit = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t code = unit(i);
    if (code >= 0xD800 && code < 0xDC00) {
      // The second unit needs bytes i + 2 and i + 3. When they are not there, 0 stands in and
      // fails the range test below, so a pair cut off by the end is refused too.
      const std::uint32_t low = i + 3 < bytes.size() ? unit(i + 2) : 0;
      if (low < 0xDC00 || low >= 0xE000)
        refuseLine(errorName, line, "the UTF-16 text has a broken surrogate pair");
      // Each half supplies ten bits: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600. The extra step of i skips the low half, which would otherwise be refused as
      // standing alone.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (code >= 0xDC00 && code < 0xE000) {
      refuseLine(errorName, line, "the UTF-16 text has a broken surrogate pair");
    }
    if (code == '\n') ++line;
    appendUtf8(out, code);
  }
  return out;
}

// The file's text as UTF-8: UTF-16 by its byte-order mark, UTF-8 without its mark, and any
// other bytes as Latin-1, which older files were written in.
std::string utf8Text(std::string_view bytes, const std::string& errorName) {
  // The marks are tested before validity: FF and FE never occur in UTF-8, so a UTF-16 file would
  // otherwise be taken for Latin-1.
  if (bytes.starts_with("\xFF\xFE")) return utf8FromUtf16(bytes.substr(2), false, errorName);
  if (bytes.starts_with("\xFE\xFF")) return utf8FromUtf16(bytes.substr(2), true, errorName);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (isValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  // Latin-1 bytes equal their code points. The cast to unsigned char stops bytes from 0x80 up
  // becoming huge codes where char is signed.
  for (const char c : bytes)
    appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

bool isNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}
// An e or E may continue a number but not begin one, so a label such as "end" is not mistaken for
// a value.
bool startsNumber(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
// Bytes from 0x80 up belong to UTF-8 sequences, so accented letters do not split a label and
// expose a digit that follows them.
bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

// m_text is built using m_errorName, so m_errorName must be declared before m_text in the class,
// as members are initialised in declaration order. The conversion can already throw here.
PraatTextReader::PraatTextReader(std::string_view bytes, std::string errorName)
    : m_errorName(std::move(errorName)), m_text(utf8Text(bytes, m_errorName)) {}

void PraatTextReader::refuse(int line, const std::string& reason) const {
  refuseLine(m_errorName, line, reason);
}

void PraatTextReader::readHeader(std::string_view objectClass) {
  const PraatToken type = expect(PraatTokenKind::Text, "the file type");
  if (type.text != "ooTextFile" && type.text != "ooTextFile short")
    refuse(type.line, "not a Praat text file (its type is \"" + type.text + "\")");
  const PraatToken found = expect(PraatTokenKind::Text, "the object class");
  if (found.text != objectClass)
    refuse(found.line,
           "not a " + std::string(objectClass) + " (its class is \"" + found.text + "\")");
}

PraatToken PraatTextReader::expect(PraatTokenKind kind, const char* what) {
  PraatToken token = next();
  // The end of the file is reported on the last line that held anything.
  if (token.kind == PraatTokenKind::End)
    refuse(m_lastLine, std::string("the file ends before ") + what);
  // Remembered before the kind is checked, and used by count as well, since number returns only
  // the value and not its line.
  m_lastLine = token.line;
  if (token.kind != kind) refuse(token.line, std::string("expected ") + what);
  return token;
}

double PraatTextReader::number(const char* what) {
  const PraatToken token = expect(PraatTokenKind::Number, what);
  double value = 0.0;
  const char* end = token.text.data() + token.text.size();
  const auto [stop, error] = std::from_chars(token.text.data(), end, value);
  // The token must be consumed entirely: "1-2" is gathered as one token by next, but parsing stops
  // after the 1 and it is refused.
  if (error != std::errc() || stop != end || !std::isfinite(value))
    refuse(token.line, std::string("\"") + token.text + "\" is no number for " + what);
  return value;
}

std::size_t PraatTextReader::count(const char* what) {
  const double value = number(what);
  // A counted item takes at least one character, so a count above the text's size cannot be true.
  // The bound also limits what a caller may allocate from a damaged count, and the earlier tests
  // make the cast below well defined.
  if (value < 0 || value != std::trunc(value) || value > static_cast<double>(m_text.size()))
    refuse(m_lastLine, std::string("the count of ") + what + " is not one the file can hold");
  return static_cast<std::size_t>(value);
}

bool PraatTextReader::exists(const char* what) {
  const PraatToken flag = expect(PraatTokenKind::Flag, what);
  if (flag.text == "<exists>") return true;
  if (flag.text == "<absent>") return false;
  refuse(flag.line, std::string("expected ") + what);
}

void PraatTextReader::expectEnd() {
  const PraatToken token = next();
  if (token.kind != PraatTokenKind::End) refuse(token.line, "more follows the end of the object");
}

PraatToken PraatTextReader::next() {
  skipAllButValues();
  PraatToken token;
  // Taken before the value is read, so a text spanning several lines is reported where it opens.
  // At the end of the text the token goes back with its initial kind, which the callers compare
  // with End.
  token.line = m_line;
  if (m_at >= m_text.size()) return token;
  const char c = m_text[m_at];
  if (c == '"') {
    token.kind = PraatTokenKind::Text;
    token.text = quoted();
  } else if (c == '<') {
    token.kind = PraatTokenKind::Flag;
    const std::size_t end = m_text.find('>', m_at);
    if (end == std::string_view::npos) refuse(m_line, "a flag in angle brackets is not closed");
    token.text = m_text.substr(m_at, end + 1 - m_at);
    m_at = end + 1;
  } else {
    // skipAllButValues stops only at a quote, an angle bracket or a number's first character, so
    // this must be a number. At least one character is consumed, which keeps the reader moving.
    token.kind = PraatTokenKind::Number;
    const std::size_t start = m_at;
    while (m_at < m_text.size() && isNumberChar(m_text[m_at]))
      ++m_at;
    token.text = m_text.substr(start, m_at - start);
  }
  return token;
}

void PraatTextReader::skipPast(char close) {
  // Line breaks on the way are counted, but a closing '\n' is not; the caller counts that one.
  // Without a closing character the position ends up at the end of the text.
  while (m_at < m_text.size() && m_text[m_at] != close) {
    if (m_text[m_at] == '\n') ++m_line;
    ++m_at;
  }
  if (m_at < m_text.size()) ++m_at;
}

void PraatTextReader::skipAllButValues() {
  while (m_at < m_text.size()) {
    const char c = m_text[m_at];
    // Tested before the word case, because digits are word characters too. In "xmin = 0.5" the
    // label and the sign are passed over and reading stops at the 0.
    if (c == '"' || c == '<' || startsNumber(c)) return;
    if (c == '\n') {
      ++m_line;
      ++m_at;
    } else if (c == '!') {
      skipPast('\n');
      ++m_line;
    } else if (c == '[') {
      // The index in "intervals [1]:" is dropped as a whole; otherwise its 1 would be read as a
      // value.
      skipPast(']');
    } else if (isWordChar(c)) {
      // The word is consumed in one go, so the digit in a label such as "F0" is never seen as the
      // start of a number.
      while (m_at < m_text.size() && isWordChar(m_text[m_at]))
        ++m_at;
    } else {
      ++m_at;
    }
  }
}

// A text in double quotes, a doubled quote standing for one.

std::string PraatTextReader::quoted() {
  // The opening line is kept because m_line moves on with line breaks inside the text; an unclosed
  // quote would otherwise be reported at the end of the file.
  const int opened = m_line;
  std::string out;
  ++m_at;
  while (true) {
    if (m_at >= m_text.size()) refuse(opened, "a text in double quotes is not closed");
    const char c = m_text[m_at++];
    if (c == '"') {
      // A quote closes the text only if no other follows: "a ""b"" c" in the file yields a "b" c.
      // The bound check covers a closing quote that is the last character.
      if (m_at < m_text.size() && m_text[m_at] == '"') {
        out += '"';
        ++m_at;
        continue;
      }
      return out;
    }
    if (c == '\n') ++m_line;
    out += c;
  }
}
