#include "StkText.h"

#include "DocumentLimits.h"
#include "IntegerText.h"
#include "VeltranoError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace {

constexpr std::string_view kCRLF = "\r\n";
constexpr int kFirstFlagLine = 3;
// The sum must equal kParameterCount: readShownFlags advances its index into the shown array by
// these counts alone.
constexpr std::array<std::size_t, 5> kFlagsPerLine{10, 10, 10, 10, 8};

[[noreturn]] void fail(const std::string& reason) {
  throw VeltranoError("Error in reading the file", reason);
}

// The text's lines one after another, as a split at every CR LF gives them (the piece after the
// last CR LF included), without holding them all.
class LineCursor {
public:
  // The cursor keeps a view, so the text must outlive it and the lines it hands out.
  explicit LineCursor(std::string_view text) : m_text(text) {}

  std::optional<std::string_view> next() {
    // A position equal to the size still yields one empty line; only size + 1 means the end. "a"
    // with its CR LF therefore gives "a", then an empty line, then nothing.
    if (m_pos > m_text.size()) return std::nullopt;
    const std::size_t end = m_text.find(kCRLF, m_pos);
    std::string_view line;
    if (end == std::string_view::npos) {
      line = m_text.substr(m_pos);
      m_pos = m_text.size() + 1;
    } else {
      line = m_text.substr(m_pos, end - m_pos);
      m_pos = end + kCRLF.size();
    }
    ++m_index;
    return line;
  }

  // The lines still to come, without the empty piece after a final CR LF: a last line that lacks
  // its CR LF still counts.
  std::size_t remainingLines() const {
    // Works from the current position without moving it. With two lines left, the last one ended
    // by CR LF, it counts three pieces and drops the empty one; without that final CR LF it counts
    // two and keeps both.
    if (m_pos > m_text.size()) return 0;
    std::size_t count = 1;
    for (std::size_t at = m_text.find(kCRLF, m_pos); at != std::string_view::npos;
         at = m_text.find(kCRLF, at + kCRLF.size()))
      ++count;
    return m_pos == m_text.size() || m_text.ends_with(kCRLF) ? count - 1 : count;
  }

  // The index of the line next() returns next.
  int index() const { return m_index; }

  std::string_view require(const std::string& what) {
    // Taken before next() moves the index on, so the message names the missing line, counted from
    // 0.
    const int lineIndex = m_index;
    std::optional<std::string_view> line = next();
    if (!line) fail(what + " (line " + std::to_string(lineIndex) + ") is missing");
    return *line;
  }

private:
  std::string_view m_text;
  std::size_t m_pos = 0;
  int m_index = 0;
};

// The first `limit` fields of a line split at every tab (the piece after the last tab included).
std::vector<std::string_view> splitFields(std::string_view line, std::size_t limit) {
  // Stopping at `limit` saves splitting the rest of a long line. A tab at the end of the line
  // yields one more, empty field if the limit allows it.
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (fields.size() < limit) {
    const std::size_t tab = line.find('\t', pos);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(pos));
      break;
    }
    fields.push_back(line.substr(pos, tab - pos));
    pos = tab + 1;
  }
  return fields;
}

std::vector<std::string_view> requireFields(std::string_view line, std::size_t count, int lineIndex,
                                            const std::string& what) {
  // Fields beyond `count` are ignored, so a longer line passes.
  std::vector<std::string_view> fields = splitFields(line, count);
  if (fields.size() < count)
    fail("line " + std::to_string(lineIndex) + " (" + what + ") has " +
         std::to_string(fields.size()) + " fields where " + std::to_string(count) + " are needed");
  return fields;
}

// The integer values (as integerValueOf reads them) of the first values.size() fields of a line,
// read in one scan of it; the count of fields the line has, at most values.size().
std::size_t readIntegerFields(std::string_view line, std::span<std::int32_t> values) {
  // Nine digits reach at most 999999999, so the sum below cannot overflow. A tenth digit stops the
  // scan short of the tab and sends the whole field to integerValueOf.
  constexpr std::ptrdiff_t kPlainDigits = 9; // never beyond the 32-bit range
  const char* at = line.data();
  const char* const end = at + line.size();
  std::size_t count = 0;
  while (count < values.size()) {
    // For "120" the value grows 1, 12, 120 and the scan stops at the tab. An empty field, or one
    // with a sign or blank, fails the test below and is read by integerValueOf.
    const char* c = at;
    std::int32_t plain = 0;
    while (c != end && *c >= '0' && *c <= '9' && c - at < kPlainDigits)
      plain = plain * 10 + (*c++ - '0');
    const char* tab = c;
    while (tab != end && *tab != '\t')
      ++tab;
    // A field of digits alone is its value; anything else is read leniently.
    values[count++] =
        tab == c && c != at ? plain : integerValueOf({at, static_cast<std::size_t>(tab - at)});
    // A line that ends in a tab goes round once more and counts the empty piece after it, as
    // splitFields does.
    if (tab == end) break;
    at = tab + 1;
  }
  return count;
}

// Calls `visit` for every field of the line, the piece after the last tab included.
template <class Visit> void forEachField(std::string_view line, Visit visit) {
  // An empty line still gets one visit, with an empty field; visitors must cope with that.
  std::size_t pos = 0;
  while (true) {
    const std::size_t tab = line.find('\t', pos);
    if (tab == std::string_view::npos) {
      visit(line.substr(pos));
      return;
    }
    visit(line.substr(pos, tab - pos));
    pos = tab + 1;
  }
}

void readLineZero(std::string_view line, ParameterText& text) {
  const std::vector<std::string_view> f =
      requireFields(line, 3, 0, "length, sample rate, interval");
  text.lengthMS = integerValueOf(f[0]);
  text.sampleRate = integerValueOf(f[1]);
  text.intervalMS = integerValueOf(f[2]);
  // Must come before the division below, which would otherwise meet an interval of zero.
  if (text.intervalMS < 1) text.intervalMS = 10;
  if (text.intervalMS > kMaxFrameIntervalMS)
    fail("line 0, field 2 (the frame interval) is " + std::to_string(text.intervalMS) +
         " ms, longer than the " + std::to_string(kMaxFrameIntervalMS) + " ms a frame may last");
  if (text.lengthMS < 0.0) fail("the length on line 0 is negative");
  // A part of an interval at the end makes no frame: 1005 ms at 10 ms gives 100 frames. The limit
  // is checked while the count is still a double, so the conversion after it stays in range.
  const double frames = std::trunc(text.lengthMS / text.intervalMS);
  if (frames > static_cast<double>(kMaxFrames))
    fail("the frame count on line 0 (length / interval) exceeds " + std::to_string(kMaxFrames));
  text.frames = static_cast<std::int32_t>(frames);
}

void readLineOne(std::string_view line, ParameterText& text) {
  const std::vector<std::string_view> f = requireFields(line, 10, 1, "structure, anchors, version");
  text.cascadeParallel = static_cast<std::uint8_t>(integerValueOf(f[0]));
  text.announcedAnchors = integerValueOf(f[1]);
  if (text.announcedAnchors < 0) fail("the anchor count on line 1 is negative");
  if (text.announcedAnchors > kMaxAnchors)
    fail("the anchor count on line 1 exceeds " + std::to_string(kMaxAnchors));
  // Kept as text and compared exactly with "50" and "30" later on; fields 2 to 8 must be present
  // but are not read.
  text.version = std::string(f[9]);
}

void readColours(std::string_view line, ParameterText& text) {
  const std::vector<std::string_view> f = requireFields(line, 30, 2, "group colours");
  // Group i takes fields 3i to 3i + 2, so the green of group 4 is field 13. A file value of 255
  // becomes 1.0, an unreadable one 0, and alpha is always 1.
  for (std::size_t i = 0; i < text.groupColours.size(); ++i)
    text.groupColours[i] = {lenientDouble(f[3 * i]) / 255.0, lenientDouble(f[3 * i + 1]) / 255.0,
                            lenientDouble(f[3 * i + 2]) / 255.0, 1.0};
}

void readShownFlags(LineCursor& lines, ParameterText& text) {
  int p = 0;
  for (std::size_t l = 0; l < kFlagsPerLine.size(); ++l) {
    const int lineIndex = kFirstFlagLine + static_cast<int>(l);
    const std::string_view line = lines.require("shown-flag line");
    for (std::string_view field : requireFields(line, kFlagsPerLine[l], lineIndex, "shown flags")) {
      // Reduced to 0 or 1 so that the sum below counts parameters; a flag of 2 would otherwise
      // count twice.
      text.shown[p] = integerValueOf(field) != 0 ? 1 : 0;
      text.shownCount += text.shown[p];
      ++p;
    }
  }
}

// Anchors: n div 10 full lines, then always one more line (empty when n is a multiple of ten).
void readAnchors(LineCursor& lines, ParameterText& text) {
  const std::int32_t n = text.announcedAnchors;
  // A text that announces no anchors has no anchor line, so nothing may be consumed here.
  if (n <= 0) return;
  const bool named = text.version == "50";
  const std::int32_t fullLines = n / 10;
  // For 23 anchors two lines of ten and one with the rest are read; for 20, two full lines and the
  // empty third. Leaving that third line unread would hand it to readNames as the name line.
  for (std::int32_t l = 0; l <= fullLines; ++l) {
    const std::string_view line = lines.require("anchor line");
    const std::size_t perLine = l < fullLines ? 10 : std::numeric_limits<std::size_t>::max();
    std::size_t taken = 0;
    forEachField(line, [&](std::string_view field) {
      // Skips the empty piece after a full line's last tab, which would otherwise be stored as an
      // anchor position. On the last line the limit of n does the same once all the anchors have
      // been read.
      if (taken++ >= perLine) return;
      if (named) {
        // Only a field with exactly one comma is an anchor; others are passed over without an
        // error.
        const std::size_t comma = field.find(',');
        if (comma == std::string_view::npos || field.find(',', comma + 1) != std::string_view::npos)
          return;
        if (text.anchorNames.size() >= static_cast<std::size_t>(n)) return;
        // The key is the number of anchors held so far, so skipped fields leave no gap. Keys are
        // texts and sort as such, "10" before "2": walking the map does not follow file order, but
        // looking up "0", "1", "2" does.
        text.anchorNames.emplace(std::to_string(text.anchorNames.size()),
                                 std::vector<std::string>{std::string(field.substr(0, comma)),
                                                          std::string(field.substr(comma + 1))});
      } else if (text.anchorPositions.size() < static_cast<std::size_t>(n)) {
        text.anchorPositions.push_back(integerValueOf(field));
      }
    });
  }
}

// Whether `name` is one of the 48 definitions' names, or "atv" when `allowAtv` (version 30).
bool acceptsParameterName(const ParameterSet& definitions, std::string_view name, bool allowAtv) {
  for (int p = 0; p < kParameterCount; ++p)
    if (definitions[p].strName == name) return true;
  return allowAtv && name == "atv";
}

void readNames(std::string_view line, const ParameterSet& definitions, ParameterText& text) {
  // Only the number of accepted names is kept, not their order. An unknown name is not counted,
  // and a repeated one counts each time.
  const bool allowAtv = text.version == "30";
  const std::string_view names =
      line.ends_with('\t') ? line.substr(0, line.size() - 1) : line; // the piece after the last tab
  forEachField(names, [&](std::string_view name) {
    if (acceptsParameterName(definitions, name, allowAtv)) ++text.namedColumns;
  });
}

// Frame lines carry all 48 columns, or (fewer names) the shown parameters' in table order.
void readFrames(LineCursor& lines, const ParameterSet& definitions, ParameterText& text) {
  std::vector<int> columns; // parameter of each column read
  if (text.namedColumns == kParameterCount) {
    for (int p = 0; p < kParameterCount; ++p)
      columns.push_back(p);
  } else {
    // Takes the shown parameters in table order until there are as many as accepted names: with 0,
    // 2 and 5 shown and two names, the columns are parameters 0 and 2.
    for (int p = 0; p < kParameterCount; ++p)
      if (text.shown[p] && static_cast<std::int32_t>(columns.size()) < text.namedColumns)
        columns.push_back(p);
  }
  // Every row starts as a copy of this one, so parameters without a column keep their configured
  // default.
  StagingRow defaults{};
  for (int p = 0; p < kParameterCount; ++p)
    defaults[p] = saturatedInt16(definitions[p].nDefaultValue);

  // Bounded by the lines that are left, so next() in the loop below always has a line to give.
  const std::size_t rows = std::min(lines.remainingLines(), static_cast<std::size_t>(text.frames));
  text.rows.reserve(rows);
  std::string firstSaturated;
  std::int64_t saturated = 0;
  std::array<std::int32_t, kParameterCount> read{};
  // One buffer serves all rows, cut to the columns in use. Without columns the span is empty, no
  // field is required and each row is all defaults.
  const std::span<std::int32_t> values = std::span(read).first(columns.size());
  for (std::size_t r = 0; r < rows; ++r) {
    const int lineIndex = lines.index();
    const std::size_t found = readIntegerFields(*lines.next(), values);
    if (found < values.size())
      fail("line " + std::to_string(lineIndex) + " (frame values) has " + std::to_string(found) +
           " fields where " + std::to_string(values.size()) + " are needed");
    StagingRow row = defaults;
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const std::int32_t value = values[j];
      row[columns[j]] = saturatedInt16(value);
      // A value changed by the conversion was out of range: 40000 comes back as 32767 and is
      // counted.
      if (row[columns[j]] == value) continue;
      // Only the first such value is described; later ones just raise the count, so a text full of
      // them gives a single warning.
      if (saturated++ == 0)
        firstSaturated = "line " + std::to_string(lineIndex) + ", field " + std::to_string(j) +
                         " (" + definitions[columns[j]].strName + "): " + std::to_string(value) +
                         " is beyond the 16-bit range of a value and was read as " +
                         std::to_string(row[columns[j]]);
    }
    text.rows.push_back(row);
  }
  if (saturated > 1)
    firstSaturated += " (" + std::to_string(saturated) + " values in all were out of range)";
  if (saturated > 0) text.warnings.push_back(firstSaturated);
  // Lines past the announced frames would be dropped by the next save without a word.
  if (const std::size_t beyond = lines.remainingLines(); beyond > 0)
    text.warnings.push_back("the file holds " + std::to_string(beyond) +
                            " frame lines beyond the " + std::to_string(text.frames) +
                            " frames its first line announces: they were not read, and saving "
                            "the table leaves them out");
  // With 100 frames announced and 97 lines held, the last 3 are reported. text.rows stays at 97
  // rows; it is not filled up here.
  if (rows < static_cast<std::size_t>(text.frames)) {
    const std::size_t missing = static_cast<std::size_t>(text.frames) - rows;
    text.warnings.push_back("the file announces " + std::to_string(text.frames) +
                            " frames but holds " + std::to_string(rows) +
                            " frame lines: the last " + std::to_string(missing) +
                            " frames take the configured defaults");
  }
}

// Some editors put a UTF-8 byte-order mark before the text; it is no part of the first line.
std::string_view withoutByteOrderMark(std::string_view input) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (input.starts_with(kByteOrderMark)) input.remove_prefix(kByteOrderMark.size());
  return input;
}

// A text whose lines end in LF or CR alone would read as one line; saying so tells the user
// what to change.
void refuseOtherLineEnds(std::string_view input) {
  // A single CR LF anywhere lets the text through. One without any line end also passes and fails
  // later, when the structure line is required.
  if (input.find(kCRLF) != std::string_view::npos) return;
  const bool lineFeeds = input.find('\n') != std::string_view::npos;
  const bool returns = input.find('\r') != std::string_view::npos;
  if (lineFeeds || returns)
    fail(std::string("its lines end in ") + (lineFeeds ? "LF" : "CR") +
         " alone: lines must end in CR LF");
}

} // namespace

// The result owns its strings, so it may outlive `input`; the views handed out by the cursor are
// used only while parsing.
ParameterText parseParameterText(std::string_view input, const ParameterSet& definitions) {
  input = withoutByteOrderMark(input);
  refuseOtherLineEnds(input);
  ParameterText text;
  LineCursor lines(input);
  readLineZero(lines.require("the timing line"), text);
  readLineOne(lines.require("the structure line"), text);
  readColours(lines.require("the colour line"), text);
  readShownFlags(lines, text);
  readAnchors(lines, text);
  readNames(lines.require("the name line"), definitions, text);
  readFrames(lines, definitions, text);
  return text;
}

std::optional<std::string> parameterTextVersion(std::string_view input) {
  LineCursor lines(withoutByteOrderMark(input));
  lines.next();
  const std::optional<std::string_view> line = lines.next();
  if (!line) return std::nullopt;
  const std::vector<std::string_view> fields = splitFields(*line, 10);
  if (fields.size() < 10) return std::nullopt;
  return std::string(fields[9]);
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Runs of ASCII, the whole of most texts, are passed over eight bytes at a time.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::uint64_t eight = 0;
    // The length test comes first, so the copy never reads past the end. memcpy allows the load at
    // any alignment, and a set high bit in any of the eight bytes leaves the run to the check
    // below.
    while (bytes.size() - i >= sizeof eight &&
           (std::memcpy(&eight, bytes.data() + i, sizeof eight), (eight & kHighBits) == 0))
      i += sizeof eight;
    if (i == bytes.size()) break;
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 1;
    std::uint32_t code = lead;
    // The lead byte's high bits give the length and its low bits the first part of the code: 0xE2
    // means three bytes and starts the code at 2.
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else if (lead >= 0x80) {
      // Either a continuation byte with no lead before it or a byte from 0xF8 up, which starts no
      // sequence.
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are touched.
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 2 to 130 to 8364, which is
      // U+20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, the smallest code that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong; surrogates and codes above 0x10FFFF are refused too.
    constexpr std::array<std::uint32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

double lenientDouble(std::string_view field) {
  std::string_view s = withoutLeadingBlanks(field);
  // from_chars takes neither leading blanks nor a plus sign, so both are removed first: " +12.5x"
  // gives 12.5, and the rest of the field is ignored.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", hence the finite test. A number too large for a
  // double, such as 1e999, sets the error and gives 0.
  if (error != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

std::int32_t truncateToInt32(double value) {
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  // The clamp must precede the cast, which is undefined outside the 32-bit range: 3e9 gives
  // 2147483647, and -2.7 gives -2.
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), kLow, kHigh));
}
