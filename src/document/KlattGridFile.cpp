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
    if (part("phonation")) {
      g.pitch = tier("pitch");
      g.flutter = tier("flutter");
      g.voicingAmplitude = tier("voicingAmplitude");
      g.doublePulsing = tier("doublePulsing");
      g.openPhase = tier("openPhase");
      g.collisionPhase = tier("collisionPhase");
      g.power1 = tier("power1");
      g.power2 = tier("power2");
      g.spectralTilt = tier("spectralTilt");
      g.aspirationAmplitude = tier("aspirationAmplitude");
      g.breathinessAmplitude = tier("breathinessAmplitude");
    }
    if (part("vocalTract")) {
      g.oral = formants("oral_formants");
      g.nasal = formants("nasal_formants");
      g.nasalAnti = formants("nasal_antiformants");
      g.oralAmplitudes = tiers("oral_formants_amplitudes");
      g.nasalAmplitudes = tiers("nasal_formants_amplitudes");
    }
    if (part("coupling")) {
      g.tracheal = formants("tracheal_formants");
      g.trachealAnti = formants("tracheal_antiformants");
      g.trachealAmplitudes = tiers("tracheal_formants_amplitudes");
      g.delta = formants("delta_formants");
    }
    if (part("frication")) {
      g.fricationAmplitude = tier("fricationAmplitude");
      g.frication = formants("frication_formants");
      g.fricationAmplitudes = tiers("frication_formants_amplitudes");
      g.bypass = tier("bypass");
    }
    g.gain = tier("gain");
    m_in.expectEnd();
    return g;
  }

private:
  // Whether the part is there (<exists>); then its own time range, which the grid's rules.
  bool part(const std::string& name) {
    if (!m_in.exists((name + "? <exists> or <absent>").c_str())) return false;
    m_in.number(("the start time of " + name).c_str());
    m_in.number(("the end time of " + name).c_str());
    return true;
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
  KlattGridTier tier(const std::string& name) {
    return part(name) ? points(name) : KlattGridTier{};
  }
  std::vector<KlattGridTier> tiers(const std::string& name) {
    const std::size_t n = m_in.count(name.c_str());
    std::vector<KlattGridTier> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string each = name + " " + std::to_string(i + 1);
      m_in.number(("the start time of " + each).c_str());
      m_in.number(("the end time of " + each).c_str());
      out.push_back(points(each));
    }
    return out;
  }
  KlattGridFormants formants(const std::string& name) {
    KlattGridFormants f;
    if (!part(name)) return f;
    f.frequencies = tiers(name + " formants");
    f.bandwidths = tiers(name + " bandwidths");
    return f;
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

KlattGrid parseKlattGrid(std::string_view bytes) {
  return GridReader(bytes).read();
}
