#include "KlattGridFile.h"

#include "PraatText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>

namespace {

// Shortest text that reads back as the same double, as Praat writes its numbers.
std::string numberText(double v) {
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), v);
  return error == std::errc{} ? std::string(text.data(), end) : std::string("0");
}

// The grid's parts in the order Praat writes them, for the writer and the reader alike: each
// part (with the tiers it holds), each tier, each array of tiers and each set of formants by the
// name Praat gives it.
template <class Grid, class Visitor> void walkGrid(Grid& g, Visitor& v) {
  v.part("phonation", [&] {
    v.tier("pitch", g.pitch);
    v.tier("flutter", g.flutter);
    v.tier("voicingAmplitude", g.voicingAmplitude);
    v.tier("doublePulsing", g.doublePulsing);
    v.tier("openPhase", g.openPhase);
    v.tier("collisionPhase", g.collisionPhase);
    v.tier("power1", g.power1);
    v.tier("power2", g.power2);
    v.tier("spectralTilt", g.spectralTilt);
    v.tier("aspirationAmplitude", g.aspirationAmplitude);
    v.tier("breathinessAmplitude", g.breathinessAmplitude);
  });
  v.part("vocalTract", [&] {
    v.formants("oral_formants", g.oral);
    v.formants("nasal_formants", g.nasal);
    v.formants("nasal_antiformants", g.nasalAnti);
    v.tiers("oral_formants_amplitudes", g.oralAmplitudes);
    v.tiers("nasal_formants_amplitudes", g.nasalAmplitudes);
  });
  v.part("coupling", [&] {
    v.formants("tracheal_formants", g.tracheal);
    v.formants("tracheal_antiformants", g.trachealAnti);
    v.tiers("tracheal_formants_amplitudes", g.trachealAmplitudes);
    v.formants("delta_formants", g.delta);
  });
  v.part("frication", [&] {
    v.tier("fricationAmplitude", g.fricationAmplitude);
    v.formants("frication_formants", g.frication);
    v.tiers("frication_formants_amplitudes", g.fricationAmplitudes);
    v.tier("bypass", g.bypass);
  });
  v.tier("gain", g.gain);
}

// Writes the long text form as Praat does: a line with a value ends in a space after it, and
// the lines of an array's element are indented four spaces beyond the element's header.
class GridWriter {
public:
  explicit GridWriter(const KlattGrid& grid) : m_grid(grid) {}

  std::string write() {
    // The file's first lines, the only ones without a space at their end.
    m_text = "File type = \"ooTextFile\"\nObject class = \"KlattGrid\"\n\n";
    range();
    walkGrid(m_grid, *this);
    return std::move(m_text);
  }

  void part(std::string_view name, const std::function<void()>& body) {
    exists(name);
    range();
    body();
  }
  void tier(std::string_view name, const KlattGridTier& t) {
    exists(name);
    tierBody(t);
  }
  void tiers(std::string_view name, const std::vector<KlattGridTier>& ts) {
    size(name, ts.size());
    for (std::size_t i = 0; i < ts.size(); ++i)
      item(name, i, [&] { tierBody(ts[i]); });
  }
  void formants(std::string_view name, const KlattGridFormants& f) {
    part(name, [&] {
      tiers("formants", f.frequencies);
      tiers("bandwidths", f.bandwidths);
    });
  }

private:
  void line(std::string_view text, std::string_view end = " \n") {
    m_text.append(m_indent, ' ');
    m_text += text;
    m_text += end;
  }
  void number(std::string_view key, double value) {
    line(std::string(key) + " = " + numberText(value));
  }
  // Every part's range is the grid's.
  void range() {
    number("xmin", m_grid.start);
    number("xmax", m_grid.end);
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
  void tierBody(const KlattGridTier& tier) {
    range();
    size("points", tier.points.size());
    for (std::size_t i = 0; i < tier.points.size(); ++i)
      item("points", i, [&] {
        number("number", tier.points[i].time);
        number("value", tier.points[i].value);
      });
  }

  const KlattGrid& m_grid;
  std::string m_text;
  std::size_t m_indent = 0;
};

// Reads the grid's values in the order Praat writes them, from its long or its short text form.
// A part or tier that Praat marks <absent> is empty.
class GridReader {
public:
  explicit GridReader(std::string_view bytes) : m_in(bytes, std::string(kKlattGridError)) {}

  KlattGrid read() {
    m_in.readHeader("KlattGrid");
    KlattGrid g;
    g.start = m_in.number("the start time (xmin)");
    g.end = m_in.number("the end time (xmax)");
    if (!(g.end > g.start)) m_in.refuse(m_in.lastLine(), "the grid ends before it starts");
    walkGrid(g, *this);
    m_in.expectEnd();
    return g;
  }

  void part(const std::string& name, const std::function<void()>& body) {
    if (present(name)) body();
  }
  void tier(const std::string& name, KlattGridTier& t) {
    if (present(name)) t = points(name);
  }
  void tiers(const std::string& name, std::vector<KlattGridTier>& out) {
    const std::size_t n = m_in.count(name.c_str());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string each = name + " " + std::to_string(i + 1);
      range(each);
      out.push_back(points(each));
    }
  }
  void formants(const std::string& name, KlattGridFormants& f) {
    part(name, [&] {
      tiers(name + " formants", f.frequencies);
      tiers(name + " bandwidths", f.bandwidths);
    });
  }

private:
  // Whether the part is there (<exists>); then its own time range, which the grid's rules.
  bool present(const std::string& name) {
    if (!m_in.exists((name + "? <exists> or <absent>").c_str())) return false;
    range(name);
    return true;
  }
  void range(const std::string& name) {
    m_in.number(("the start time of " + name).c_str());
    m_in.number(("the end time of " + name).c_str());
  }
  KlattGridTier points(const std::string& name) {
    KlattGridTier tier;
    const std::size_t n = m_in.count(("the points of " + name).c_str());
    tier.points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double time = m_in.number("a point's time");
      if (!tier.points.empty() && time < tier.points.back().time)
        m_in.refuse(m_in.lastLine(), "point " + std::to_string(i + 1) + " of " + name +
                                         " comes before the point ahead of it");
      tier.points.push_back({time, m_in.number("a point's value")});
    }
    return tier;
  }

  PraatTextReader m_in;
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

std::string klattGridText(const KlattGrid& grid) {
  return GridWriter(grid).write();
}

KlattGrid parseKlattGrid(std::string_view bytes) {
  return GridReader(bytes).read();
}
