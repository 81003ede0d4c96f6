#include "CKlattEngine.h"

#include "KlattTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <utility>

namespace {

constexpr std::int32_t kImpulsiveMaxOpenPeriod = 263;
constexpr std::int32_t kMinOpenPeriod = 40;

void setParallel(const klatt_global_t& g, klatt_resonator_t& r, std::int32_t frequency,
                 std::int32_t bandwidth, double gain) {
  set_resonator(r, frequency, bandwidth, g.neg_pi_per_rate, g.two_pi_per_rate, gain);
}

void setCascade(const klatt_global_t& g, klatt_resonator_t& r, std::int32_t frequency,
                std::int32_t bandwidth) {
  set_resonator(r, frequency, bandwidth, g.neg_pi_per_rate, g.two_pi_per_rate);
}

} // namespace

double DBtoLIN(std::int32_t level) {
  if (level < 0 || level >= static_cast<std::int32_t>(amptable.size())) return 0.0;
  return amptable[level] * 0.001;
}

void CKlattEngine::parwave_init(klatt_global_t* g) {
  g->lowpass_freq = (950 * g->sample_rate) / 10000;
  g->lowpass_bw = (630 * g->sample_rate) / 10000;
  g->neg_pi_per_rate = -3.1415927 / g->sample_rate;
  g->two_pi_per_rate = -2 * g->neg_pi_per_rate;
  setCascade(*g, g->voicing_lowpass, g->lowpass_freq, g->lowpass_bw);
  g->period_pos = 0;
  g->T0 = 0;
  g->nopen = 0;
  g->noise_mod_start = 0;
  for (klatt_resonator_t* r : {&g->nasal_pole_par,
                               &g->par1,
                               &g->par2,
                               &g->par3,
                               &g->par4,
                               &g->par5,
                               &g->par6,
                               &g->casc1,
                               &g->casc2,
                               &g->casc3,
                               &g->casc4,
                               &g->casc5,
                               &g->casc6,
                               &g->casc7,
                               &g->casc8,
                               &g->nasal_pole_casc,
                               &g->nasal_zero,
                               &g->glottal_res,
                               &g->voicing_lowpass,
                               &g->output_lowpass}) {
    r->p1 = 0.0;
    r->p2 = 0.0;
  }
}

namespace {

void setupFrame(klatt_global_t& g, klatt_frame_t& frame) {
  g.base_f0 = frame.f0 / 10;
  frame.av = std::max(frame.av, 7) - 7;

  g.gain_aspiration = DBtoLIN(frame.ah) * 0.05;
  g.gain_frication = DBtoLIN(frame.af) * 0.25;
  g.gain_voice_par = DBtoLIN(frame.apv);
  const double gainPar1 = DBtoLIN(frame.a1f) * 0.4;
  const double gainPar2 = DBtoLIN(frame.a2f) * 0.15;
  const double gainPar3 = DBtoLIN(frame.a3f) * 0.06;
  const double gainPar4 = DBtoLIN(frame.a4f) * 0.04;
  const double gainPar5 = DBtoLIN(frame.a5f) * 0.022;
  const double gainPar6 = DBtoLIN(frame.a6f) * 0.03;
  const double gainNasal = DBtoLIN(frame.anv) * 0.6;
  g.gain_bypass = DBtoLIN(frame.ab) * 0.05;
  // Gains of 3 dB and less mean "unset": the usual 60 dB.
  const std::int32_t gain = frame.gain > 3 ? frame.gain - 3 : 57;
  frame.gain = gain;
  g.gain_output = DBtoLIN(gain);

  if (g.cascade_count >= 8) setCascade(g, g.casc8, frame.f8, frame.b8);
  if (g.cascade_count >= 7) setCascade(g, g.casc7, frame.f7, frame.b7);
  if (g.cascade_count >= 6) setCascade(g, g.casc6, frame.f6, frame.b6);
  if (g.cascade_count >= 5) setCascade(g, g.casc5, frame.f5, frame.b5);
  setCascade(g, g.casc4, frame.f4, frame.b4);
  setCascade(g, g.casc3, frame.f3, frame.b3);
  setCascade(g, g.casc2, frame.f2, frame.b2);
  setCascade(g, g.casc1, frame.f1, frame.b1);
  setCascade(g, g.nasal_pole_casc, frame.fnp, frame.bnp);
  set_antiresonator(g.nasal_zero, frame.fnz > 0 ? -frame.fnz : -1, frame.bnz, g.neg_pi_per_rate,
                    g.two_pi_per_rate);

  setParallel(g, g.par1, frame.f1, frame.b1f, gainPar1);
  setParallel(g, g.nasal_pole_par, frame.fnp, frame.bnp, gainNasal);
  setParallel(g, g.par2, frame.f2, frame.b2f, gainPar2);
  setParallel(g, g.par3, frame.f3, frame.b3f, gainPar3);
  setParallel(g, g.par4, frame.f4, frame.b4f, gainPar4);
  setParallel(g, g.par5, frame.f5, frame.b5f, gainPar5);
  setParallel(g, g.par6, frame.f6, frame.b6f, gainPar6);

  setCascade(g, g.output_lowpass, 0, g.sample_rate / 2);
}

void flutter(klatt_global_t& g, klatt_frame_t& frame, KlattCarryState& carry) {
  const double a = g.flutter_percent / 50.0;
  const double b = g.base_f0 / 100.0;
  const double t = carry.time_count;
  const double delta =
      a * b * (std::sin(79.79645458 * t) + std::sin(44.61061634 * t) + std::sin(29.53097138 * t)) *
      10.0;
  frame.f0 += static_cast<std::int32_t>(delta);
  // Counts frames for as long as the state lives; wraps instead of overflowing.
  carry.time_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(carry.time_count) + 1);
}

double gen_noise(klatt_global_t& g, KlattCarryState& carry) {
  g.noise_rand = static_cast<std::int32_t>(carry.noise() % 16383) - 8191;
  const double noise = carry.nlast * 0.75 + g.noise_rand;
  carry.nlast = noise;
  return noise;
}

double natural_source(klatt_global_t& g, KlattCarryState& carry) {
  if (g.period_pos < g.nopen) {
    g.pulse_a -= g.pulse_b;
    carry.natural_vwave += g.pulse_a;
    return carry.natural_vwave * 0.028;
  }
  carry.natural_vwave = 0.0;
  return 0.0;
}

double impulsive_source(klatt_global_t& g, KlattCarryState& carry) {
  const double x = g.period_pos >= 0 && g.period_pos <= 2 ? doublet[g.period_pos] : 0.0;
  carry.impulsive_vwave = x;
  return g.glottal_res.resonate(x);
}

double sample_table_source(const klatt_global_t& g) {
  if (g.T0 <= 0 || g.sample_count <= 0 || g.sample_table == nullptr || g.period_pos < 0) return 0.0;
  const double phase = static_cast<double>(g.period_pos) / g.T0 * g.sample_count;
  // The waveform is one cycle: the entry after the last is the first again.
  const auto i = static_cast<std::int64_t>(phase);
  const double f = phase - static_cast<double>(i);
  const std::int32_t here = g.sample_table[i % g.sample_count];
  const std::int32_t next = g.sample_table[(i + 1) % g.sample_count];
  return (here + (next - here) * f) * g.sample_scale;
}

template <KlattSource Source> double glottalSource(klatt_global_t& g, KlattCarryState& carry) {
  if constexpr (Source == kImpulsiveSource) return impulsive_source(g, carry);
  if constexpr (Source == kNaturalSource) return natural_source(g, carry);
  if constexpr (Source == kSampledSource) return sample_table_source(g);
  return 0.0;
}

void pitch_synch_par_reset(klatt_global_t& g, klatt_frame_t& frame, KlattCarryState& carry) {
  if (frame.f0 > 0) {
    g.T0 = (40 * g.sample_rate) / frame.f0;
    g.gain_voice = DBtoLIN(frame.av);
    g.noise_mod_start = frame.av > 0 ? g.T0 >> 1 : g.T0;
    g.gain_breath = DBtoLIN(frame.atu) * 0.1;

    std::int64_t nopen = 4 * static_cast<std::int64_t>(frame.oq);
    if (g.source_kind == kImpulsiveSource && nopen > kImpulsiveMaxOpenPeriod)
      nopen = kImpulsiveMaxOpenPeriod;
    if (nopen >= g.T0 - 1) {
      nopen = g.T0 - 2;
      if (!g.quiet)
        std::fprintf(stderr, "Warning: glottal open period cannot exceed T0, truncated\n");
    }
    if (nopen < kMinOpenPeriod) {
      nopen = kMinOpenPeriod;
      if (!g.quiet) {
        std::fprintf(stderr, "Warning: minimum glottal open period is 10 samples.\n");
        std::fprintf(stderr, "truncated, nopen = %i\n", static_cast<int>(nopen));
      }
    }
    g.nopen = static_cast<std::int32_t>(nopen);
    // Open periods past the table's end take its last decrement.
    const std::size_t entry = std::min<std::size_t>(
        static_cast<std::size_t>(g.nopen - kB0FirstOpenPeriod), B0.size() - 1);
    g.pulse_b = B0[entry];
    g.pulse_a = g.pulse_b * g.nopen * 0.333;
    setCascade(g, g.glottal_res, 0, g.sample_rate / g.nopen);
    const double scale = g.nopen * 0.00833;
    g.glottal_res.a *= scale * scale;

    const std::int32_t closed = g.T0 - g.nopen;
    if (frame.skew > closed) {
      if (!g.quiet)
        std::fprintf(stderr, "Kskew duration=%d > glottal closed period=%d, truncate\n", frame.skew,
                     closed);
      frame.skew = closed;
    }
    const std::int32_t k = frame.skew;
    carry.skew = carry.skew >= 0 ? k : -k;
    g.T0 += carry.skew;
    carry.skew = -carry.skew;
  } else {
    g.T0 = 4;
    g.gain_voice = 0.0;
    g.noise_mod_start = 4;
    g.gain_breath = 0.0;
    g.pulse_a = 0.0;
    g.pulse_b = 0.0;
  }

  if (g.T0 != 4 || g.sample_pos == 0) {
    g.tilt_decay = 0.033 * frame.tl;
    g.tilt_keep = g.tilt_decay > 0 ? 1 - g.tilt_decay : 1.0;
  }
}

// A frame is made in one loop whose iteration j runs every stage, each on its own sample: the
// source on sample j, cascade stage s on sample j - 1 - s, the parallel branch and the output
// stage on sample j - lag. Within an iteration no stage waits for another (each reads what an
// earlier iteration left), so the processor runs the filters in the shadow of the source's
// long voicing chain; every value is still computed from the same inputs by the same
// operations in the same order as sample by sample.

// The signals of the last few samples, from the stage that makes them to the stages that
// take them later; a power of two above the longest lag.
constexpr std::int32_t kRingSamples = 16;

struct SignalRing {
  std::array<double, kRingSamples> noise, voice, aspiration, glotout, par_glotout, cascade;
};

inline std::size_t slot(std::int32_t sample) {
  return static_cast<std::size_t>(sample) & (kRingSamples - 1);
}

// Whether sample `sample` belongs to the frame; only the first and last iterations need to ask.
template <bool Checked> bool inFrame(std::int32_t sample, std::int32_t count) {
  return !Checked || (sample >= 0 && sample < count);
}

// Sample steps 1-3: noise, the four quarter-sample voicing sub-steps, tilt and breathiness.
template <KlattSource Source>
[[gnu::always_inline]] inline void
sourceStep(klatt_global_t& g, klatt_frame_t& frame, KlattCarryState& carry,
           klatt_resonator_t& lowpass, double& tiltMemory, SignalRing& ring, std::size_t at) {
  double noise = gen_noise(g, carry);
  if (g.period_pos > g.noise_mod_start) noise *= 0.5;

  double voice = 0.0;
  for (int quarter = 0; quarter < 4; ++quarter) {
    voice = glottalSource<Source>(g, carry);
    if (g.period_pos >= g.T0) {
      g.period_pos = 0;
      pitch_synch_par_reset(g, frame, carry);
    }
    voice = lowpass.resonate(voice);
    ++g.period_pos;
  }
  voice = voice * g.tilt_keep + tiltMemory * g.tilt_decay;
  tiltMemory = voice;
  if (g.period_pos < g.nopen) voice += g.gain_breath * g.noise_rand;

  const double aspiration = g.gain_aspiration * noise;
  ring.noise[at] = noise;
  ring.voice[at] = voice;
  ring.aspiration[at] = aspiration;
  ring.glotout[at] = g.gain_voice * voice + aspiration;
  ring.par_glotout[at] = g.gain_voice_par * voice + aspiration;
  ++g.sample_pos;
}

// Sample step 4, the cascade branch: the nasal zero, the nasal pole, then the formants highest
// first, N poles in all. Stage 0 is the zero and stage s > 0 pole s - 1; the stages are skewed
// by one sample each (stage s works on sample c - s), so one step's stages do not wait for one
// another, while every stage still takes its samples in order and every sample meets the stages
// in order. Neighbouring stages share a two-lane step (stages 2k and 2k + 1 in pair k, the zero
// in the first lane of pair 0), and the filters are worked on as locals so that their memories
// stay in registers.
template <std::size_t N> class SkewedCascade {
public:
  // Samples from a stage's input to the branch's output.
  static constexpr std::int32_t kDepth = static_cast<std::int32_t>(N);

  SkewedCascade(klatt_global_t& g) : m_g(g) {
    m_pairs[0] = ResonatorPair(g.nasal_zero, pole(0));
    for (std::size_t k = 1; k < kPairs; ++k)
      m_pairs[k] = ResonatorPair(pole(2 * k - 1), pole(2 * k));
    if constexpr (kOddStage) m_last = pole(N - 1);
  }

  ~SkewedCascade() {
    m_pairs[0].storeMemories(m_g.nasal_zero, pole(0));
    for (std::size_t k = 1; k < kPairs; ++k)
      m_pairs[k].storeMemories(pole(2 * k - 1), pole(2 * k));
    if constexpr (kOddStage) pole(N - 1) = m_last;
  }

  SkewedCascade(const SkewedCascade&) = delete;
  SkewedCascade& operator=(const SkewedCascade&) = delete;

  // Takes the glottal output of sample c, gives the branch's output of sample c - N. The stages
  // run last to first, so each reads its input before the stage before replaces it.
  template <bool Checked>
  [[gnu::always_inline]] void step(std::int32_t c, std::int32_t count, SignalRing& ring) {
    const auto active = [&](std::size_t stage) {
      return inFrame<Checked>(c - static_cast<std::int32_t>(stage), count);
    };
    if constexpr (kOddStage)
      if (active(N)) m_lastOut = m_last.resonate(m_pairOut[kPairs - 1][1]);
    pairSteps(active, ring.glotout[slot(c)], std::make_index_sequence<kPairs>{});
    if (active(N)) ring.cascade[slot(c - kDepth)] = output();
  }

private:
  static constexpr std::size_t kStages = N + 1;
  static constexpr std::size_t kPairs = kStages / 2;
  static constexpr bool kOddStage = kStages % 2 == 1;

  // Pole 0 is the nasal pole, pole k > 0 the formant k - 1 places below the highest in use.
  klatt_resonator_t& pole(std::size_t k) const {
    klatt_resonator_t* const formants[] = {&m_g.casc8, &m_g.casc7, &m_g.casc6, &m_g.casc5,
                                           &m_g.casc4, &m_g.casc3, &m_g.casc2, &m_g.casc1};
    return k == 0 ? m_g.nasal_pole_casc : *formants[8 - (N - 1) + (k - 1)];
  }

  // The last stage's latest output.
  double output() const {
    if constexpr (kOddStage) return m_lastOut;
    return m_pairOut[kPairs - 1][1];
  }

  // Pairs kPairs - 1 ... 0: pair kPairs - 1 - K for K = 0 ... kPairs - 1.
  template <class Active, std::size_t... K>
  [[gnu::always_inline]] void pairSteps(const Active& active, double glottal,
                                        std::index_sequence<K...>) {
    (pairStep<kPairs - 1 - K>(active(2 * (kPairs - 1 - K)), active(2 * (kPairs - 1 - K) + 1),
                              glottal),
     ...);
  }

  // Pair k's input is stage 2k - 1's output (the glottal output for the zero) and its own first
  // lane's.
  template <std::size_t k>
  [[gnu::always_inline]] void pairStep(bool first, bool second, double glottal) {
    ResonatorPair& pair = m_pairs[k];
    DoublePair input;
    if constexpr (k == 0)
      input = DoublePair{glottal, m_pairOut[0][0]};
    else
      input = __builtin_shufflevector(m_pairOut[k - 1], m_pairOut[k], 1, 2);
    if (first && second) {
      m_pairOut[k] = k == 0 ? pair.antiresonateFirst(input) : pair.resonate(input);
      return;
    }
    if (first)
      m_pairOut[k][0] =
          k == 0 ? pair.antiresonateLane(0, input[0]) : pair.resonateLane(0, input[0]);
    if (second) m_pairOut[k][1] = pair.resonateLane(1, input[1]);
  }

  klatt_global_t& m_g;
  std::array<ResonatorPair, kPairs> m_pairs;
  klatt_resonator_t m_last{}; // pole N - 1 when the stages are odd in number
  // The stages' latest outputs.
  std::array<DoublePair, kPairs> m_pairOut{};
  double m_lastOut = 0.0;
};

// The all-parallel model's cascade branch: silent.
class SilentCascade {
public:
  static constexpr std::int32_t kDepth = 0;
  explicit SilentCascade(klatt_global_t&) {}
  template <bool Checked> void step(std::int32_t c, std::int32_t count, SignalRing& ring) {
    if (inFrame<Checked>(c, count)) ring.cascade[slot(c)] = 0.0;
  }
};

// Sample steps 5-7: the parallel resonators and the first difference that feeds the upper
// formants, the branches summed with their alternating signs, the tap and the output stage.
class ParallelAndOutput {
public:
  explicit ParallelAndOutput(klatt_global_t& g)
      : m_g(g), m_glottalPair(g.par1, g.nasal_pole_par), m_pair65(g.par6, g.par5),
        m_pair43(g.par4, g.par3), m_p2(g.par2), m_lowpass(g.output_lowpass),
        m_gainFrication(g.gain_frication), m_gainBypass(g.gain_bypass), m_gainOutput(g.gain_output),
        m_tap(g.output_tap) {}

  ~ParallelAndOutput() {
    m_glottalPair.storeMemories(m_g.par1, m_g.nasal_pole_par);
    m_pair65.storeMemories(m_g.par6, m_g.par5);
    m_pair43.storeMemories(m_g.par4, m_g.par3);
    m_g.par2 = m_p2;
    m_g.output_lowpass = m_lowpass;
  }

  ParallelAndOutput(const ParallelAndOutput&) = delete;
  ParallelAndOutput& operator=(const ParallelAndOutput&) = delete;

  [[gnu::always_inline]] std::int32_t step(const SignalRing& ring, std::size_t at) {
    const double par_glotout = ring.par_glotout[at];
    const double noise = ring.noise[at];
    const DoublePair formant1Nasal = m_glottalPair.resonate(DoublePair{par_glotout, par_glotout});
    const double sourc = m_gainFrication * noise + par_glotout - m_previous;
    m_previous = par_glotout;
    const DoublePair formant65 = m_pair65.resonate(DoublePair{sourc, sourc});
    const DoublePair formant43 = m_pair43.resonate(DoublePair{sourc, sourc});
    const double formant2 = m_p2.resonate(sourc);

    double out = ring.cascade[at];
    out += formant1Nasal[0];
    out += formant1Nasal[1];
    out = formant65[0] - out;
    out = formant65[1] - out;
    out = formant43[0] - out;
    out = formant43[1] - out;
    out = formant2 - out;
    const double bypass = m_gainBypass * sourc;
    out = bypass - out;

    switch (m_tap) {
    case 1:
      out = ring.voice[at];
      break;
    case 2:
      out = ring.aspiration[at];
      break;
    case 3:
      out = m_gainFrication * noise;
      break;
    case 4:
      out = ring.glotout[at];
      break;
    case 5:
      out = par_glotout;
      break;
    case 6:
      out = bypass;
      break;
    case 7:
      out = sourc;
      break;
    default:
      break;
    }

    out = m_lowpass.resonate(out);
    return klattOutputSample(out * m_gainOutput);
  }

private:
  klatt_global_t& m_g;
  // The first formant and the nasal pole take the glottal output, the upper formants its first
  // difference.
  ResonatorPair m_glottalPair, m_pair65, m_pair43;
  klatt_resonator_t m_p2, m_lowpass;
  double m_gainFrication, m_gainBypass, m_gainOutput;
  double m_previous = 0.0; // the parallel glottal output of the sample before
  std::uint8_t m_tap;
};

// The sample steps of one frame, for one glottal source and one cascade branch.
template <KlattSource Source, class Cascade>
void synthesizeFrame(klatt_global_t& g, klatt_frame_t& frame, KlattCarryState& carry,
                     std::int32_t* output) {
  // Samples from the source's output to the output stage's.
  constexpr std::int32_t lag = Cascade::kDepth + 2;
  static_assert(lag < kRingSamples);
  const std::int32_t count = g.frame_samples;
  double tiltMemory = 0.0;
  klatt_resonator_t lowpass = g.voicing_lowpass;
  SignalRing ring{};
  Cascade cascade(g);
  ParallelAndOutput parallel(g);
  g.sample_pos = 0;
  auto iteration = [&]<bool Checked>(std::int32_t j) {
    if (inFrame<Checked>(j, count))
      sourceStep<Source>(g, frame, carry, lowpass, tiltMemory, ring, slot(j));
    cascade.template step<Checked>(j - 1, count, ring);
    const std::int32_t m = j - lag;
    if (inFrame<Checked>(m, count)) output[m] = parallel.step(ring, slot(m));
  };
  std::int32_t j = 0;
  for (; j < std::min(lag, count); ++j)
    iteration.template operator()<true>(j);
  for (; j < count; ++j)
    iteration.template operator()<false>(j);
  for (; j < count + lag; ++j)
    iteration.template operator()<true>(j);
  g.voicing_lowpass = lowpass;
}

// The frame for one glottal source, with the cascade branch its settings ask for.
template <KlattSource Source>
void synthesizeSamples(klatt_global_t& g, klatt_frame_t& frame, KlattCarryState& carry,
                       std::int32_t* output) {
  if (g.model == 2) return synthesizeFrame<Source, SilentCascade>(g, frame, carry, output);
  auto run = [&]<std::size_t F>(std::integral_constant<std::size_t, F>) {
    synthesizeFrame<Source, SkewedCascade<F + 1>>(g, frame, carry, output);
  };
  switch (std::clamp(g.cascade_count, 0, 8)) {
  case 8:
    return run(std::integral_constant<std::size_t, 8>{});
  case 7:
    return run(std::integral_constant<std::size_t, 7>{});
  case 6:
    return run(std::integral_constant<std::size_t, 6>{});
  case 5:
    return run(std::integral_constant<std::size_t, 5>{});
  case 4:
    return run(std::integral_constant<std::size_t, 4>{});
  case 3:
    return run(std::integral_constant<std::size_t, 3>{});
  case 2:
    return run(std::integral_constant<std::size_t, 2>{});
  case 1:
    return run(std::integral_constant<std::size_t, 1>{});
  default:
    return run(std::integral_constant<std::size_t, 0>{});
  }
}

} // namespace

void CKlattEngine::parwave(klatt_global_t* gp, klatt_frame_t* framep, std::int32_t* output) {
  // The state is worked on in locals that nothing else can reach, so the per-sample loop keeps
  // it in registers instead of reloading it after every store.
  klatt_global_t g = *gp;
  klatt_frame_t frame = *framep;
  KlattCarryState carry = m_carry;
  setupFrame(g, frame);
  flutter(g, frame, carry);
  switch (g.source_kind) {
  case kImpulsiveSource:
    synthesizeSamples<kImpulsiveSource>(g, frame, carry, output);
    break;
  case kNaturalSource:
    synthesizeSamples<kNaturalSource>(g, frame, carry, output);
    break;
  case kSampledSource:
    synthesizeSamples<kSampledSource>(g, frame, carry, output);
    break;
  default:
    synthesizeSamples<KlattSource{0}>(g, frame, carry, output);
    break;
  }
  *gp = g;
  *framep = frame;
  m_carry = carry;
}
