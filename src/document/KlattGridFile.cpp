#include "KlattGridFile.h"

#include "VeltranoError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Shortest text that reads back as the same double, as Praat writes its numbers.
std::string numberText(double v) {
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), v);
  return error == std::errc{} ? std::string(text.data(), end) : std::string("0");
}

// Writes the long text form as Praat does: a line with a value ends in a space after it, and
// the lines of an array's element are indented four spaces beyond the element's header.
class GridWriter {
public:
  std::string take() { return std::move(m_text); }

  // The file's first lines, the only ones without a space at their end.
  void header() { m_text += "File type = \"ooTextFile\"\nObject class = \"KlattGrid\"\n\n"; }

  void line(std::string_view text, std::string_view end = " \n") {
    m_text.append(m_indent, ' ');
    m_text += text;
    m_text += end;
  }
  void number(std::string_view key, double value) {
    line(std::string(key) + " = " + numberText(value));
  }
  void range(const KlattGrid& grid) {
    number("xmin", grid.start);
    number("xmax", grid.end);
  }
  void exists(std::string_view key) { line(std::string(key) + "? <exists>"); }
  void size(std::string_view key, std::size_t n) {
    line(std::string(key) + ": size = " + std::to_string(n));
  }
  // The element's header, then its lines indented.
  void item(std::string_view key, std::size_t i, const std::function<void()>& body) {
    line(std::string(key) + " [" + std::to_string(i + 1) + "]:", "\n"); // no space: Praat's way
    m_indent += 4;
    body();
    m_indent -= 4;
  }

  void tierBody(const KlattGrid& grid, const KlattGridTier& tier) {
    range(grid);
    size("points", tier.points.size());
    for (std::size_t i = 0; i < tier.points.size(); ++i)
      item("points", i, [&] {
        number("number", tier.points[i].time);
        number("value", tier.points[i].value);
      });
  }
  void tier(const KlattGrid& grid, std::string_view key, const KlattGridTier& t) {
    exists(key);
    tierBody(grid, t);
  }
  void tiers(const KlattGrid& grid, std::string_view key, const std::vector<KlattGridTier>& ts) {
    size(key, ts.size());
    for (std::size_t i = 0; i < ts.size(); ++i)
      item(key, i, [&] { tierBody(grid, ts[i]); });
  }
  void formants(const KlattGrid& grid, std::string_view key, const KlattGridFormants& f) {
    exists(key);
    range(grid);
    tiers(grid, "formants", f.frequencies);
    tiers(grid, "bandwidths", f.bandwidths);
  }

private:
  std::string m_text;
  std::size_t m_indent = 0;
};

// Reads the long text form line by line, each line checked against what the format has there.
class GridReader {
public:
  explicit GridReader(std::string_view text)
      : m_text(text),
        m_lineCount(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1) {}

  void header() {
    expectLine("File type = \"ooTextFile\"", "File type = \"ooTextFile\"");
    expectLine("Object class = \"KlattGrid\"", "Object class = \"KlattGrid\"");
  }
  void finish() {
    if (nextLine()) fail("more text after the grid's last tier: the file is no KlattGrid text");
  }

  double number(std::string_view key) {
    const std::string_view value = valueAfter(std::string(key) + " = ", std::string(key) + " = N");
    double v = 0.0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (error != std::errc{} || end != value.data() + value.size() || !std::isfinite(v))
      fail("expected a number after '" + std::string(key) + " =', found '" + std::string(value) +
           "'");
    return v;
  }
  void exists(std::string_view key) {
    const std::string wanted = std::string(key) + "? <exists>";
    expectLine(wanted, wanted);
  }
  std::size_t size(std::string_view key) {
    const std::string_view value =
        valueAfter(std::string(key) + ": size = ", std::string(key) + ": size = N");
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc{} || end != value.data() + value.size())
      fail("expected a count after '" + std::string(key) + ": size =', found '" +
           std::string(value) + "'");
    // Every element takes a line at least: a larger count is a lie that must not allocate.
    if (n > remainingLines())
      fail("a count of " + std::to_string(n) + " is more than the rest of the file holds");
    return n;
  }
  void item(std::string_view key, std::size_t i) {
    const std::string wanted = std::string(key) + " [" + std::to_string(i + 1) + "]:";
    expectLine(wanted, wanted);
  }

  // A part's own range: Praat's; the grid's range rules.
  void range() {
    number("xmin");
    number("xmax");
  }
  KlattGridTier tierBody() {
    range();
    KlattGridTier tier;
    const std::size_t n = size("points");
    tier.points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      item("points", i);
      const double time = number("number");
      if (!tier.points.empty() && time < tier.points.back().time)
        fail("point " + std::to_string(i + 1) + " comes before the point ahead of it");
      tier.points.push_back({time, number("value")});
    }
    return tier;
  }
  KlattGridTier tier(std::string_view key) {
    exists(key);
    return tierBody();
  }
  std::vector<KlattGridTier> tiers(std::string_view key) {
    const std::size_t n = size(key);
    std::vector<KlattGridTier> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      item(key, i);
      out.push_back(tierBody());
    }
    return out;
  }
  KlattGridFormants formants(std::string_view key) {
    exists(key);
    range();
    KlattGridFormants f;
    f.frequencies = tiers("formants");
    f.bandwidths = tiers("bandwidths");
    return f;
  }

  [[noreturn]] void fail(const std::string& reason) const {
    throw VeltranoError(std::string(kKlattGridError),
                        "line " + std::to_string(m_lineNumber) + ": " + reason);
  }

private:
  // The next line that is not blank, without its surrounding blanks; none at the end.
  bool nextLine() {
    while (m_position < m_text.size()) {
      const std::size_t end = std::min(m_text.find('\n', m_position), m_text.size());
      std::string_view line = m_text.substr(m_position, end - m_position);
      m_position = end + 1;
      ++m_lineNumber;
      const std::size_t first = line.find_first_not_of(" \t\r");
      if (first == std::string_view::npos) continue;
      line.remove_prefix(first);
      line.remove_suffix(line.size() - line.find_last_not_of(" \t\r") - 1);
      m_line = line;
      return true;
    }
    return false;
  }
  std::size_t remainingLines() const { return m_lineCount - std::min(m_lineCount, m_lineNumber); }
  void require(const std::string& expected) {
    if (!nextLine()) fail("the file ends where '" + expected + "' was expected");
  }
  void expectLine(std::string_view wanted, const std::string& expected) {
    require(expected);
    if (m_line != wanted)
      fail("expected '" + expected + "', found '" + std::string(m_line.substr(0, 80)) + "'");
  }
  std::string_view valueAfter(const std::string& prefix, const std::string& expected) {
    require(expected);
    if (!m_line.starts_with(prefix))
      fail("expected '" + expected + "', found '" + std::string(m_line.substr(0, 80)) + "'");
    return m_line.substr(prefix.size());
  }

  std::string_view m_text;
  std::size_t m_position = 0;
  std::size_t m_lineNumber = 0;
  std::size_t m_lineCount;
  std::string_view m_line;
};

} // namespace

double KlattGridTier::valueAt(double time) const {
  if (time <= points.front().time) return points.front().value;
  if (time >= points.back().time) return points.back().value;
  auto after = std::lower_bound(points.begin(), points.end(), time,
                                [](const KlattGridPoint& p, double t) { return p.time < t; });
  auto before = after - 1;
  if (after->time == before->time) return after->value;
  const double fraction = (time - before->time) / (after->time - before->time);
  return before->value + fraction * (after->value - before->value);
}

std::string klattGridText(const KlattGrid& g) {
  GridWriter w;
  w.header();
  w.range(g);
  w.exists("phonation");
  w.range(g);
  w.tier(g, "pitch", g.pitch);
  w.tier(g, "flutter", g.flutter);
  w.tier(g, "voicingAmplitude", g.voicingAmplitude);
  w.tier(g, "doublePulsing", g.doublePulsing);
  w.tier(g, "openPhase", g.openPhase);
  w.tier(g, "collisionPhase", g.collisionPhase);
  w.tier(g, "power1", g.power1);
  w.tier(g, "power2", g.power2);
  w.tier(g, "spectralTilt", g.spectralTilt);
  w.tier(g, "aspirationAmplitude", g.aspirationAmplitude);
  w.tier(g, "breathinessAmplitude", g.breathinessAmplitude);
  w.exists("vocalTract");
  w.range(g);
  w.formants(g, "oral_formants", g.oral);
  w.formants(g, "nasal_formants", g.nasal);
  w.formants(g, "nasal_antiformants", g.nasalAnti);
  w.tiers(g, "oral_formants_amplitudes", g.oralAmplitudes);
  w.tiers(g, "nasal_formants_amplitudes", g.nasalAmplitudes);
  w.exists("coupling");
  w.range(g);
  w.formants(g, "tracheal_formants", g.tracheal);
  w.formants(g, "tracheal_antiformants", g.trachealAnti);
  w.tiers(g, "tracheal_formants_amplitudes", g.trachealAmplitudes);
  w.formants(g, "delta_formants", g.delta);
  w.exists("frication");
  w.range(g);
  w.tier(g, "fricationAmplitude", g.fricationAmplitude);
  w.formants(g, "frication_formants", g.frication);
  w.tiers(g, "frication_formants_amplitudes", g.fricationAmplitudes);
  w.tier(g, "bypass", g.bypass);
  w.tier(g, "gain", g.gain);
  return w.take();
}

KlattGrid parseKlattGrid(std::string_view text) {
  GridReader r(text);
  KlattGrid g;
  r.header();
  g.start = r.number("xmin");
  g.end = r.number("xmax");
  if (!(g.end > g.start)) r.fail("the grid ends (xmax) before it starts (xmin)");
  r.exists("phonation");
  r.range();
  g.pitch = r.tier("pitch");
  g.flutter = r.tier("flutter");
  g.voicingAmplitude = r.tier("voicingAmplitude");
  g.doublePulsing = r.tier("doublePulsing");
  g.openPhase = r.tier("openPhase");
  g.collisionPhase = r.tier("collisionPhase");
  g.power1 = r.tier("power1");
  g.power2 = r.tier("power2");
  g.spectralTilt = r.tier("spectralTilt");
  g.aspirationAmplitude = r.tier("aspirationAmplitude");
  g.breathinessAmplitude = r.tier("breathinessAmplitude");
  r.exists("vocalTract");
  r.range();
  g.oral = r.formants("oral_formants");
  g.nasal = r.formants("nasal_formants");
  g.nasalAnti = r.formants("nasal_antiformants");
  g.oralAmplitudes = r.tiers("oral_formants_amplitudes");
  g.nasalAmplitudes = r.tiers("nasal_formants_amplitudes");
  r.exists("coupling");
  r.range();
  g.tracheal = r.formants("tracheal_formants");
  g.trachealAnti = r.formants("tracheal_antiformants");
  g.trachealAmplitudes = r.tiers("tracheal_formants_amplitudes");
  g.delta = r.formants("delta_formants");
  r.exists("frication");
  r.range();
  g.fricationAmplitude = r.tier("fricationAmplitude");
  g.frication = r.formants("frication_formants");
  g.fricationAmplitudes = r.tiers("frication_formants_amplitudes");
  g.bypass = r.tier("bypass");
  g.gain = r.tier("gain");
  r.finish();
  return g;
}
