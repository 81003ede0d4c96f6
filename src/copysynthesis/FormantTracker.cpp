#include "FormantTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int K = kTrackedFormants;
using Slots = std::array<std::optional<FormantCandidate>, K>;

// Every mapping of the sorted candidates onto the slots that fills min(count, K) slots, each
// slot taking a higher candidate than the slot below it.
void mappings(const std::vector<FormantCandidate>& sorted, std::size_t next, int slot, int slots,
              Slots& now, int left, std::vector<Slots>& out) {
  if (left == 0) {
    out.push_back(now);
    return;
  }
  if (slot == slots || next == sorted.size()) return;
  // Slot `slot` takes candidate `next` ...
  now[slot] = sorted[next];
  mappings(sorted, next + 1, slot + 1, slots, now, left - 1, out);
  now[slot].reset();
  // ... or the candidate goes unused (when enough remain) ...
  if (sorted.size() - next > static_cast<std::size_t>(left))
    mappings(sorted, next + 1, slot, slots, now, left, out);
  // ... or the slot stays empty (when enough slots remain).
  if (slots - slot > left) mappings(sorted, next, slot + 1, slots, now, left, out);
}

std::vector<Slots> statesOf(std::vector<FormantCandidate> candidates, int slots) {
  std::sort(candidates.begin(), candidates.end(),
            [](const FormantCandidate& a, const FormantCandidate& b) {
              return a.frequency < b.frequency;
            });
  std::vector<Slots> out;
  Slots now;
  const int fill = static_cast<int>(std::min<std::size_t>(candidates.size(), slots));
  mappings(candidates, 0, 0, slots, now, fill, out);
  // Duplicates arise when a candidate is skipped and a slot left empty in either order.
  std::vector<Slots> unique;
  for (const Slots& s : out) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&](const Slots& u) {
      for (int k = 0; k < K; ++k)
        if (u[k].has_value() != s[k].has_value() || (u[k] && u[k]->frequency != s[k]->frequency))
          return false;
      return true;
    });
    if (!seen) unique.push_back(s);
  }
  if (unique.empty()) unique.push_back(Slots{});
  return unique;
}

double localCost(const Slots& s, const FormantTrackerSettings& settings) {
  double cost = 0.0;
  for (int k = 0; k < settings.tracked; ++k) {
    if (!s[k]) {
      cost += settings.missingCost;
      continue;
    }
    cost += settings.referenceWeight * std::fabs(s[k]->frequency - settings.nominal[k]) /
            settings.nominal[k];
    cost += settings.bandwidthWeight * s[k]->bandwidth / std::max(s[k]->frequency, 1.0);
  }
  return cost;
}

double transitionCost(const Slots& a, const Slots& b, const FormantTrackerSettings& settings) {
  double cost = 0.0;
  for (int k = 0; k < K; ++k)
    if (a[k] && b[k])
      cost += settings.continuityWeight * std::fabs(std::log(b[k]->frequency / a[k]->frequency));
  return cost;
}

// Fills the frames without a value of one track by linear interpolation in time between the
// nearest frames that have one, holding the end values; `fallback` where none has one.
void interpolateGaps(std::vector<std::optional<double>>& track, double fallback) {
  std::optional<std::size_t> last;
  for (std::size_t t = 0; t < track.size(); ++t) {
    if (!track[t]) continue;
    if (last && t - *last > 1)
      for (std::size_t g = *last + 1; g < t; ++g) {
        const double w = static_cast<double>(g - *last) / static_cast<double>(t - *last);
        track[g] = *track[*last] + w * (*track[t] - *track[*last]);
      }
    else if (!last)
      for (std::size_t g = 0; g < t; ++g)
        track[g] = track[t];
    last = t;
  }
  if (!last) {
    std::fill(track.begin(), track.end(), fallback);
    return;
  }
  for (std::size_t g = *last + 1; g < track.size(); ++g)
    track[g] = track[*last];
}

// Puts one frame's formants inside their ranges and in rising order with the minimum spacing.
void orderFrame(std::array<double, K>& f, const FormantTrackerSettings& s) {
  for (int k = 0; k < K; ++k)
    f[k] = std::clamp(f[k], s.lowest[k], s.highest[k]);
  for (int k = 1; k < K; ++k)
    f[k] = std::max(f[k], f[k - 1] + s.minimumSpacing);
  // Pushed past the top: come down from there, keeping the spacing.
  for (int k = K - 1; k >= 0; --k) {
    const double ceiling = k == K - 1 ? s.highest[k] : f[k + 1] - s.minimumSpacing;
    f[k] = std::min(f[k], ceiling);
  }
}

} // namespace

std::vector<FormantFrameTracks>
trackFormants(const std::vector<std::vector<FormantCandidate>>& candidates,
              const FormantTrackerSettings& settings) {
  const std::size_t frames = candidates.size();
  std::vector<std::vector<Slots>> states(frames);
  std::vector<std::vector<double>> cost(frames);
  std::vector<std::vector<int>> from(frames);
  for (std::size_t t = 0; t < frames; ++t) {
    states[t] = statesOf(candidates[t], std::clamp(settings.tracked, 0, K));
    cost[t].assign(states[t].size(), 0.0);
    from[t].assign(states[t].size(), -1);
    for (std::size_t s = 0; s < states[t].size(); ++s) {
      double best = t == 0 ? 0.0 : std::numeric_limits<double>::infinity();
      if (t > 0)
        for (std::size_t p = 0; p < states[t - 1].size(); ++p) {
          const double c =
              cost[t - 1][p] + transitionCost(states[t - 1][p], states[t][s], settings);
          if (c < best) {
            best = c;
            from[t][s] = static_cast<int>(p);
          }
        }
      cost[t][s] = best + localCost(states[t][s], settings);
    }
  }
  std::vector<std::optional<double>> freq[K], band[K];
  for (int k = 0; k < K; ++k) {
    freq[k].assign(frames, std::nullopt);
    band[k].assign(frames, std::nullopt);
  }
  if (frames > 0) {
    int s = static_cast<int>(std::min_element(cost.back().begin(), cost.back().end()) -
                             cost.back().begin());
    for (std::size_t t = frames; t-- > 0;) {
      for (int k = 0; k < K; ++k)
        if (const auto& c = states[t][s][k]) {
          freq[k][t] = c->frequency;
          band[k][t] = c->bandwidth;
        }
      s = from[t][s];
    }
  }
  std::vector<FormantFrameTracks> out(frames);
  for (int k = 0; k < K; ++k) {
    interpolateGaps(freq[k], k < settings.tracked ? settings.nominal[k] : settings.highest[k]);
    interpolateGaps(band[k], k < settings.tracked ? 100.0 : settings.untrackedBandwidth);
    for (std::size_t t = 0; t < frames; ++t) {
      out[t].frequency[k] = *freq[k][t];
      out[t].bandwidth[k] = *band[k][t];
    }
  }
  for (FormantFrameTracks& f : out)
    orderFrame(f.frequency, settings);
  return out;
}
