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

// A table amplitude of 0 dB is silence (the synthesizer's dB table gives 0 for it), while Praat
// takes 0 dB for a gain of 1: silence is this far down in a grid.
constexpr double kSilentDb = -120.0;

constexpr bool kReads = true;
constexpr bool kAmplitude = true;

// The sources and gains of the two synthesizers are scaled differently: Praat takes 60 dB of a
// parallel formant's or the bypass's amplitude for a gain of 1000, the synthesizer here for about
// 1. These offsets (grid dB = table dB + offset) make a table's sources keep their levels relative
// to the voicing in Praat's To Sound. Measured on tables of one source each (voicing, aspiration,
// frication through the parallel formants, frication through the bypass, all at 60 dB): the RMS
// of 100 ms of both syntheses, in whole dB.
constexpr double kAspirationOffsetDb = -20.0;
constexpr double kFricationOffsetDb = -12.0;
constexpr double kParallelOffsetDb = -60.0;
constexpr double kBypassOffsetDb = -80.0;

// One table parameter and its tier: tier value = table value x scale + offset.
struct Link {
  int parameter;
  KlattGridTier* tier;
  double scale = 1.0;
  bool read = true;       // false: a second tier of a parameter another link reads
  bool amplitude = false; // dB, 0 being silence
  double offset = 0.0;
};

double gridValue(const Link& link, std::int32_t value) {
  if (link.amplitude && value <= 0) return kSilentDb;
  return value * link.scale + link.offset;
}

double tableValue(const Link& link, double gridValue) {
  return (gridValue - link.offset) / link.scale;
}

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
      {kAV, &g.voicingAmplitude, 1.0, kReads, kAmplitude},
      {kAH, &g.aspirationAmplitude, 1.0, kReads, kAmplitude, kAspirationOffsetDb},
      {kAF, &g.fricationAmplitude, 1.0, kReads, kAmplitude, kFricationOffsetDb},
      {kTL, &g.spectralTilt},
      {kATU, &g.breathinessAmplitude, 1.0, kReads, kAmplitude},
      {kAB, &g.bypass, 1.0, kReads, kAmplitude, kBypassOffsetDb},
  };
  const auto add = [&](int parameter, std::vector<KlattGridTier>& tiers, std::size_t i,
                       bool read = kReads, bool amplitude = false, double offset = 0.0) {
    if (i < tiers.size()) links.push_back({parameter, &tiers[i], 1.0, read, amplitude, offset});
  };
  for (std::size_t i = 0; i < kFormant.size(); ++i) {
    add(kFormant[i], g.oral.frequencies, i);
    add(kBandwidth[i], g.oral.bandwidths, i);
  }
  add(kFNP, g.nasal.frequencies, 0);
  add(kBNP, g.nasal.bandwidths, 0);
  add(kFNZ, g.nasalAnti.frequencies, 0);
  add(kBNZ, g.nasalAnti.bandwidths, 0);
  add(kANV, g.nasalAmplitudes, 0, kReads, kAmplitude, kParallelOffsetDb);
  for (std::size_t i = 0; i < kParallelAmplitude.size(); ++i) {
    add(kParallelBandwidth[i], g.frication.bandwidths, i);
    // The frication formants sit at the oral formants' frequencies.
    add(kFormant[i], g.frication.frequencies, i, false);
    // Read from the oral amplitudes, then from the frication formants' where they have points:
    // frication does not excite the first parallel formant.
    add(kParallelAmplitude[i], g.oralAmplitudes, i, kReads, kAmplitude, kParallelOffsetDb);
    if (i > 0)
      add(kParallelAmplitude[i], g.fricationAmplitudes, i, kReads, kAmplitude, kParallelOffsetDb);
  }
  return links;
}

// Frame k sounds from (k - 1) x interval for one interval: a point at its middle stands for it
// best, Praat's lines between the points passing through each frame's value there.
double frameCentre(int k, double interval) {
  return (k - 0.5) * interval;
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
    const double time = frameCentre(k, interval);
    const FrameValues& values = table.values(k);
    // A frame without f0 is unvoiced: Praat's pitch passes over it, its voicing is off.
    const bool voiced = values[kF0] > 0;
    for (const Link& link : links) {
      if (link.parameter == kF0 && !voiced) continue;
      const std::int32_t value = link.parameter == kAV && !voiced ? 0 : values[link.parameter];
      link.tier->points.push_back({time, gridValue(link, value)});
    }
    if (voiced)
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
    const double time = grid.start + frameCentre(k, interval);
    for (const Link& link : links)
      if (link.read && !link.tier->points.empty())
        store(k, link.parameter, tableValue(link, link.tier->valueAt(time)));
    if (!grid.openPhase.points.empty())
      store(k, kOQ, grid.openPhase.valueAt(time) * rate / (table.value({k, kF0}) / 10.0));
  }
  document.updateChangeCount(MyDocument::Change::Done);
}
