#include "KlattGridExchange.h"

#include "ApplySettings.h"
#include "TypedEdit.h"
#include "document/ChannelSignal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The parallel branch's formants: frication excites those from the second on.
constexpr int kParallelFormants = 6;
constexpr std::array kFormant{kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8};
constexpr std::array kBandwidth{kB1, kB2, kB3, kB4, kB5, kB6, kB7, kB8};
constexpr std::array kParallelAmplitude{kA1F, kA2F, kA3F, kA4F, kA5F, kA6F};
constexpr std::array kParallelBandwidth{kB1F, kB2F, kB3F, kB4F, kB5F, kB6F};

// One table parameter and its tier: tier value = table value x scale.
struct Link {
  int parameter;
  KlattGridTier* tier;
  double scale = 1.0;
  bool read = true; // false: a second tier of a parameter another link reads
};

// The formants the synthesis of the document's table runs in cascade.
int cascadeFormants(const Channels& current) {
  return synthesisSampleRate(current) == kHighSynthesisRate ? 8 : 5;
}

void sizeFor(KlattGridFormants& formants, std::size_t n) {
  formants.frequencies.resize(n);
  formants.bandwidths.resize(n);
}

// Gives the grid the parts the exchange fills, `formants` oral formants among them.
void layOut(KlattGrid& grid, int formants) {
  sizeFor(grid.oral, static_cast<std::size_t>(formants));
  sizeFor(grid.nasal, 1);
  sizeFor(grid.nasalAnti, 1);
  grid.oralAmplitudes.resize(kParallelFormants);
  grid.nasalAmplitudes.resize(1);
  sizeFor(grid.frication, kParallelFormants);
  grid.fricationAmplitudes.resize(kParallelFormants);
}

// The links of the parts the grid has (an imported grid may have fewer formants).
std::vector<Link> linksOf(KlattGrid& g) {
  std::vector<Link> links = {
      {kF0, &g.pitch, 0.1},
      {kAV, &g.voicingAmplitude},
      {kAH, &g.aspirationAmplitude},
      {kAF, &g.fricationAmplitude},
      {kTL, &g.spectralTilt},
      {kATU, &g.breathinessAmplitude},
      {kAB, &g.bypass},
  };
  const auto add = [&](int parameter, std::vector<KlattGridTier>& tiers, std::size_t i,
                       bool read = true) {
    if (i < tiers.size()) links.push_back({parameter, &tiers[i], 1.0, read});
  };
  for (std::size_t i = 0; i < kFormant.size(); ++i) {
    add(kFormant[i], g.oral.frequencies, i);
    add(kBandwidth[i], g.oral.bandwidths, i);
  }
  add(kFNP, g.nasal.frequencies, 0);
  add(kBNP, g.nasal.bandwidths, 0);
  add(kFNZ, g.nasalAnti.frequencies, 0);
  add(kBNZ, g.nasalAnti.bandwidths, 0);
  add(kANV, g.nasalAmplitudes, 0);
  for (std::size_t i = 0; i < kParallelAmplitude.size(); ++i) {
    add(kParallelBandwidth[i], g.frication.bandwidths, i);
    // The frication formants sit at the oral formants' frequencies.
    add(kFormant[i], g.frication.frequencies, i, false);
    // Read from the oral amplitudes, then from the frication formants' where they have points:
    // frication does not excite the first parallel formant.
    add(kParallelAmplitude[i], g.oralAmplitudes, i);
    if (i > 0) add(kParallelAmplitude[i], g.fricationAmplitudes, i);
  }
  return links;
}

// Open phase as a fraction of the period: oq samples open of rate / f0 per period.
double openPhaseOf(std::int32_t oqSamples, std::int32_t f0Tenths, double rate) {
  return std::clamp(oqSamples * (f0Tenths / 10.0) / rate, 0.0, 1.0);
}

} // namespace

KlattGrid klattGridOf(MyDocument& document) {
  Channels& current = document.getChannel(kCurrentChannel);
  const FrameTable& table = document._dataTableDictionary;
  const double interval = current.updateIntervalMS() / 1000.0;
  const int frames = table.size() - 1;
  const double rate = synthesisSampleRate(current);

  KlattGrid grid;
  grid.end = frames * interval;
  layOut(grid, cascadeFormants(current));
  const std::vector<Link> links = linksOf(grid);
  for (int k = 1; k <= frames; ++k) {
    const double time = (k - 1) * interval;
    const FrameValues& values = table.values(k);
    for (const Link& link : links)
      link.tier->points.push_back({time, values[link.parameter] * link.scale});
    grid.openPhase.points.push_back({time, openPhaseOf(values[kOQ], values[kF0], rate)});
  }
  return grid;
}

void applyKlattGrid(MyDocument& document, const KlattGrid& source) {
  KlattGrid grid = source;
  FileSettings file = FileSettings::of(document);
  file.lengthMS =
      static_cast<std::int32_t>(std::min(std::round((grid.end - grid.start) * 1000.0), 2e9));
  applyFileSettings(document, file);

  // The values are stored as typed ones are kept in range, without becoming anchors.
  Channels noAnchors = document.getChannel(kCurrentChannel);
  noAnchors.m_bDoAnchor = 0;
  const double interval = noAnchors.updateIntervalMS() / 1000.0;
  const double rate = synthesisSampleRate(noAnchors);
  FrameTable& table = document._dataTableDictionary;
  const auto store = [&](int frame, int parameter, double value) {
    if (!std::isfinite(value)) return; // an open phase of a frame without f0
    const double limited = std::clamp(std::round(value), -2e9, 2e9);
    storeTypedValue(table, {frame, parameter}, static_cast<std::int32_t>(limited), noAnchors);
  };
  const std::vector<Link> links = linksOf(grid);
  for (int k = 1; k < table.size(); ++k) {
    const double time = grid.start + (k - 1) * interval;
    for (const Link& link : links)
      if (link.read && !link.tier->points.empty())
        store(k, link.parameter, link.tier->valueAt(time) / link.scale);
    if (!grid.openPhase.points.empty())
      store(k, kOQ, grid.openPhase.valueAt(time) * rate / (table.value({k, kF0}) / 10.0));
  }
  document.updateChangeCount(MyDocument::Change::Done);
}
