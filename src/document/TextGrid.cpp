/*
 * Turns TextGrid text into an Annotations value by taking tokens strictly in file order from one
 * PraatTextReader. readTextGridFile loads the bytes and hands them to parseTextGrid, which turns
 * away the binary form before a TextGridReader starts. The reader checks each time against its
 * neighbours and its enclosing range as soon as it is read, so a refusal can name the line, and
 * the partly built result is lost with the exception. textGridBeside stands apart and only looks
 * for a file.
 */
#include "TextGrid.h"

#include "DocumentLimits.h"
#include "InputFile.h"
#include "PraatText.h"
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

class TextGridReader {
public:
  // The reader keeps a view of the bytes, so it is made and used within one expression of
  // parseTextGrid while the caller's buffer lives.
  explicit TextGridReader(std::string_view bytes) : m_in(bytes, std::string(kAnnotationsError)) {}

  Annotations read() {
    m_in.readHeader("TextGrid");
    Annotations annotations;
    readDomain(annotations.startS, annotations.endS);
    // A grid whose tiers are flagged absent is valid: it keeps its times and has no tiers.
    if (!m_in.exists("<exists> or <absent>")) return annotations;
    const std::size_t tiers = m_in.count("tiers");
    for (std::size_t k = 0; k < tiers; ++k)
      annotations.tiers.push_back(readTier(annotations));
    return annotations;
  }

private:
  // Reads a start and an end time; `startLine` gets the start's line.
  void readDomain(double& start, double& end, int* startLine = nullptr) {
    start = m_in.number("the start time");
    // The line must be taken before the end time is read, because lastLine() then moves on to that
    // value.
    if (startLine) *startLine = m_in.lastLine();
    end = m_in.number("the end time");
    // Equal times pass, so an interval of zero length is accepted.
    if (end < start) m_in.refuse(m_in.lastLine(), "the end time lies before the start time");
  }

  AnnotationTier readTier(const Annotations& grid) {
    // The whole token is kept, not just its text, so that an unknown class can be refused at its
    // own line.
    const PraatToken tierClass = m_in.expect(PraatTokenKind::Text, "the tier class");
    AnnotationTier tier;
    if (tierClass.text == "IntervalTier")
      tier.intervals = true;
    else if (tierClass.text == "TextTier" || tierClass.text == "PointTier")
      tier.intervals = false;
    else
      m_in.refuse(tierClass.line, "unknown tier class \"" + tierClass.text + "\"");
    tier.name = m_in.expect(PraatTokenKind::Text, "the tier name").text;
    readDomain(tier.startS, tier.endS);
    if (tier.startS < grid.startS || tier.endS > grid.endS)
      m_in.refuse(m_in.lastLine(),
                  "tier \"" + tier.name + "\" reaches outside the TextGrid's times");
    const std::size_t items = m_in.count(tier.intervals ? "intervals" : "points");
    // The lower bound for the next item. It begins at the tier's start, so the first item is held
    // inside the tier by the same test that keeps later ones in order.
    double last = tier.startS;
    for (std::size_t k = 0; k < items; ++k) {
      if (tier.intervals) {
        AnnotationInterval span;
        int startLine = 0;
        readDomain(span.startS, span.endS, &startLine);
        // Gaps are allowed, overlaps are not: after an interval ending at 1.5, one starting at 1.5
        // or 1.7 passes and one starting at 1.4 is refused.
        if (span.startS < last || span.endS > tier.endS)
          m_in.refuse(startLine, "an interval of tier \"" + tier.name +
                                     "\" overlaps the one before or leaves the tier's times");
        span.text = m_in.expect(PraatTokenKind::Text, "the interval's text").text;
        last = span.endS;
        tier.spans.push_back(std::move(span));
      } else {
        AnnotationPoint point;
        point.timeS = m_in.number("the point's time");
        // Two points at the same time pass, since only a strictly earlier one is refused.
        if (point.timeS < last || point.timeS > tier.endS)
          m_in.refuse(m_in.lastLine(),
                      "a point of tier \"" + tier.name +
                          "\" lies before the one before or outside the tier's times");
        point.mark = m_in.expect(PraatTokenKind::Text, "the point's mark").text;
        last = point.timeS;
        tier.points.push_back(std::move(point));
      }
    }
    return tier;
  }

  PraatTextReader m_in;
};

} // namespace

Annotations parseTextGrid(std::string_view bytes) {
  if (bytes.starts_with("ooBinaryFile"))
    refuse(1, "a binary TextGrid: save it from Praat as a text file");
  return TextGridReader(bytes).read();
}

Annotations readTextGridFile(const std::filesystem::path& path) {
  const InputFile file(path, std::string(kAnnotationsError));
  return parseTextGrid(file.readAll(kMaxParameterFileBytes, "a TextGrid"));
}

std::optional<std::filesystem::path> textGridBeside(const std::filesystem::path& recording) {
  // The spellings matter where file names are case-sensitive; the first that is a regular file
  // wins. Only the last extension is replaced, so a.b.wav looks for a.b.TextGrid.
  for (const char* extension : {".TextGrid", ".textgrid", ".TEXTGRID"}) {
    std::filesystem::path beside = recording;
    beside.replace_extension(extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(beside, ec)) return beside;
  }
  return std::nullopt;
}
