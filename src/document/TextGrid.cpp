#include "TextGrid.h"

#include "StkText.h"
#include "VeltranoError.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

[[noreturn]] void refuse(int line, const std::string& reason) {
  throw VeltranoError(std::string(kAnnotationsError),
                      "line " + std::to_string(line) + ": " + reason);
}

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
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) refuse(1, "the UTF-16 text has an odd number of bytes");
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
      const std::uint32_t low = i + 3 < bytes.size() ? unit(i + 2) : 0;
      if (low < 0xDC00 || low >= 0xE000)
        refuse(line, "the UTF-16 text has a broken surrogate pair");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (code >= 0xDC00 && code < 0xE000) {
      refuse(line, "the UTF-16 text has a broken surrogate pair");
    }
    if (code == '\n') ++line;
    appendUtf8(out, code);
  }
  return out;
}

// The file's text as UTF-8: UTF-16 by its byte-order mark, UTF-8 without its mark, and any
// other bytes as Latin-1, which older files were written in.
std::string utf8Text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return utf8FromUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return utf8FromUtf16(bytes.substr(2), true);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (isValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  for (const char c : bytes)
    appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

enum class TokenKind { Number, Text, Flag, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  int line = 1;
};

// Splits the text into the values both forms carry, passing over what the long form says
// around them: labels ("xmin =", "intervals: size ="), indexes in brackets and comments after
// '!'.
class Tokens {
public:
  explicit Tokens(std::string_view text) : m_text(text) {}

  Token next() {
    skipAllButValues();
    Token token;
    token.line = m_line;
    if (m_at >= m_text.size()) return token;
    const char c = m_text[m_at];
    if (c == '"') {
      token.kind = TokenKind::Text;
      token.text = quoted();
    } else if (c == '<') {
      token.kind = TokenKind::Flag;
      const std::size_t end = m_text.find('>', m_at);
      if (end == std::string_view::npos) refuse(m_line, "a flag in angle brackets is not closed");
      token.text = m_text.substr(m_at, end + 1 - m_at);
      m_at = end + 1;
    } else {
      token.kind = TokenKind::Number;
      const std::size_t start = m_at;
      while (m_at < m_text.size() && isNumberChar(m_text[m_at]))
        ++m_at;
      token.text = m_text.substr(start, m_at - start);
    }
    return token;
  }

private:
  static bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
  }
  static bool startsNumber(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  }
  static bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  }

  void skipPast(char close) {
    while (m_at < m_text.size() && m_text[m_at] != close) {
      if (m_text[m_at] == '\n') ++m_line;
      ++m_at;
    }
    if (m_at < m_text.size()) ++m_at;
  }

  void skipAllButValues() {
    while (m_at < m_text.size()) {
      const char c = m_text[m_at];
      if (c == '"' || c == '<' || startsNumber(c)) return;
      if (c == '\n') {
        ++m_line;
        ++m_at;
      } else if (c == '!') {
        skipPast('\n');
        ++m_line;
      } else if (c == '[') {
        skipPast(']');
      } else if (isWordChar(c)) {
        while (m_at < m_text.size() && isWordChar(m_text[m_at]))
          ++m_at;
      } else {
        ++m_at;
      }
    }
  }

  // A text in double quotes, a doubled quote standing for one.
  std::string quoted() {
    const int opened = m_line;
    std::string out;
    ++m_at;
    while (true) {
      if (m_at >= m_text.size()) refuse(opened, "a text in double quotes is not closed");
      const char c = m_text[m_at++];
      if (c == '"') {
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

  std::string_view m_text;
  std::size_t m_at = 0;
  int m_line = 1;
};

class TextGridReader {
public:
  explicit TextGridReader(std::string_view text) : m_tokens(text), m_size(text.size()) {}

  Annotations read() {
    const Token type = expect(TokenKind::Text, "the file type");
    if (type.text != "ooTextFile" && type.text != "ooTextFile short")
      refuse(type.line, "not a Praat text file (its type is \"" + type.text + "\")");
    const Token objectClass = expect(TokenKind::Text, "the object class");
    if (objectClass.text != "TextGrid")
      refuse(objectClass.line, "not a TextGrid (its class is \"" + objectClass.text + "\")");
    Annotations annotations;
    readDomain(annotations.startS, annotations.endS);
    const Token tiersFlag = expect(TokenKind::Flag, "<exists> or <absent>");
    if (tiersFlag.text == "<absent>") return annotations;
    if (tiersFlag.text != "<exists>") refuse(tiersFlag.line, "expected <exists> or <absent>");
    const std::size_t tiers = count("tiers");
    for (std::size_t k = 0; k < tiers; ++k)
      annotations.tiers.push_back(readTier(annotations));
    return annotations;
  }

private:
  Token expect(TokenKind kind, const char* what) {
    Token token = m_tokens.next();
    // The end of the file is reported on the last line that held anything.
    if (token.kind == TokenKind::End)
      refuse(m_lastLine, std::string("the file ends before ") + what);
    m_lastLine = token.line;
    if (token.kind != kind) refuse(token.line, std::string("expected ") + what);
    return token;
  }

  double number(const char* what) {
    const Token token = expect(TokenKind::Number, what);
    double value = 0.0;
    const char* end = token.text.data() + token.text.size();
    const auto [stop, error] = std::from_chars(token.text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
      refuse(token.line, std::string("\"") + token.text + "\" is no number for " + what);
    return value;
  }

  // A count of things that follow; more than the file's bytes could hold is refused before
  // anything is made for them.
  std::size_t count(const char* what) {
    const double value = number(what);
    if (value < 0 || value != std::trunc(value) || value > static_cast<double>(m_size))
      refuse(m_lastLine, std::string("the count of ") + what + " is not one the file can hold");
    return static_cast<std::size_t>(value);
  }

  // Reads a start and an end time; `startLine` gets the start's line.
  void readDomain(double& start, double& end, int* startLine = nullptr) {
    start = number("the start time");
    if (startLine) *startLine = m_lastLine;
    end = number("the end time");
    if (end < start) refuse(m_lastLine, "the end time lies before the start time");
  }

  AnnotationTier readTier(const Annotations& grid) {
    const Token tierClass = expect(TokenKind::Text, "the tier class");
    AnnotationTier tier;
    if (tierClass.text == "IntervalTier")
      tier.intervals = true;
    else if (tierClass.text == "TextTier" || tierClass.text == "PointTier")
      tier.intervals = false;
    else
      refuse(tierClass.line, "unknown tier class \"" + tierClass.text + "\"");
    tier.name = expect(TokenKind::Text, "the tier name").text;
    readDomain(tier.startS, tier.endS);
    if (tier.startS < grid.startS || tier.endS > grid.endS)
      refuse(m_lastLine, "tier \"" + tier.name + "\" reaches outside the TextGrid's times");
    const std::size_t items = count(tier.intervals ? "intervals" : "points");
    double last = tier.startS;
    for (std::size_t k = 0; k < items; ++k) {
      if (tier.intervals) {
        AnnotationInterval span;
        int startLine = 0;
        readDomain(span.startS, span.endS, &startLine);
        if (span.startS < last || span.endS > tier.endS)
          refuse(startLine, "an interval of tier \"" + tier.name +
                                "\" overlaps the one before or leaves the tier's times");
        span.text = expect(TokenKind::Text, "the interval's text").text;
        last = span.endS;
        tier.spans.push_back(std::move(span));
      } else {
        AnnotationPoint point;
        point.timeS = number("the point's time");
        if (point.timeS < last || point.timeS > tier.endS)
          refuse(m_lastLine, "a point of tier \"" + tier.name +
                                 "\" lies before the one before or outside the tier's times");
        point.mark = expect(TokenKind::Text, "the point's mark").text;
        last = point.timeS;
        tier.points.push_back(std::move(point));
      }
    }
    return tier;
  }

  Tokens m_tokens;
  std::size_t m_size;
  int m_lastLine = 1;
};

} // namespace

Annotations parseTextGrid(std::string_view bytes) {
  if (bytes.starts_with("ooBinaryFile"))
    refuse(1, "a binary TextGrid: save it from Praat as a text file");
  const std::string text = utf8Text(bytes);
  return TextGridReader(text).read();
}
