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

// A frame is made in blocks of samples, one pass per stage: the sources, the cascade branch,
// then the parallel branch with the output stage. Each pass's samples depend on one another only
// through filter memories, so the processor overlaps them; every value is still computed from
// the same inputs by the same operations in the same order as sample by sample.
constexpr std::int32_t kBlockSamples = 64;

struct SampleBlock {
  std::int32_t count = 0;
  std::array<double, kBlockSamples> noise, voice, aspiration, glotout, par_glotout, cascade;
  // The parallel resonators' outputs and their source, before they are summed.
  std::array<double, kBlockSamples> formant1, nasal, formant6, formant5, formant4, formant3,
      formant2, sourc;
};

// Sample steps 1-3: noise, the four quarter-sample voicing sub-steps, tilt and breathiness.
template <KlattSource Source>
void sourcePass(klatt_global_t& g, klatt_frame_t& frame, KlattCarryState& carry, double& tiltMemory,
                SampleBlock& block) {
  for (std::int32_t j = 0; j < block.count; ++j, ++g.sample_pos) {
    double noise = gen_noise(g, carry);
    if (g.period_pos > g.noise_mod_start) noise *= 0.5;

    double voice = 0.0;
    for (int quarter = 0; quarter < 4; ++quarter) {
      voice = glottalSource<Source>(g, carry);
      if (g.period_pos >= g.T0) {
        g.period_pos = 0;
        pitch_synch_par_reset(g, frame, carry);
      }
      voice = g.voicing_lowpass.resonate(voice);
      ++g.period_pos;
    }
    voice = voice * g.tilt_keep + tiltMemory * g.tilt_decay;
    tiltMemory = voice;
    if (g.period_pos < g.nopen) voice += g.gain_breath * g.noise_rand;

    const double aspiration = g.gain_aspiration * noise;
    block.noise[j] = noise;
    block.voice[j] = voice;
    block.aspiration[j] = aspiration;
    block.glotout[j] = g.gain_voice * voice + aspiration;
    block.par_glotout[j] = g.gain_voice_par * voice + aspiration;
  }
}

// Whether stage `stage` of the skewed cascade has a sample at iteration j.
template <bool Checked> bool stageActive(std::int32_t j, std::size_t stage, std::int32_t count) {
  const std::int32_t sample = j - static_cast<std::int32_t>(stage);
  return !Checked || (sample >= 0 && sample < count);
}

// Stages N ... 1 (the poles) of one iteration, the last first: stage N - K for K = 0 ... N - 1.
template <bool Checked, std::size_t N, std::size_t... K>
void poleSteps(std::array<klatt_resonator_t, N>& poles, std::array<double, N + 1>& held,
               std::int32_t j, std::int32_t count, std::index_sequence<K...>) {
  ((stageActive<Checked>(j, N - K, count)
        ? void(held[N - K] = poles[N - 1 - K].resonate(held[N - 1 - K]))
        : void()),
   ...);
}

// One iteration of the skewed cascade: stage 0 is the nasal zero and stage s > 0 pole s - 1;
// stage s works on sample j - s, taking what stage s - 1 produced in the previous iteration.
// The stages run last to first, so each reads its input before the stage before replaces it.
template <std::size_t N, bool Checked>
void cascadeStep(klatt_resonator_t& zero, std::array<klatt_resonator_t, N>& poles,
                 std::array<double, N + 1>& held, SampleBlock& block, std::int32_t j) {
  poleSteps<Checked>(poles, held, j, block.count, std::make_index_sequence<N>{});
  if (stageActive<Checked>(j, 0, block.count)) held[0] = zero.antiresonate(block.glotout[j]);
  if (stageActive<Checked>(j, N, block.count)) block.cascade[j - N] = held[N];
}

// Runs the block's samples through the nasal zero and then `poles` in order. The stages are
// skewed by one sample each, so that one iteration's stages do not wait for one another; every
// stage still takes its samples in order and every sample meets the stages in order.
template <std::size_t N>
void cascadeChain(klatt_resonator_t& zero, std::array<klatt_resonator_t, N>& poles,
                  SampleBlock& block) {
  constexpr auto depth = static_cast<std::int32_t>(N);
  std::array<double, N + 1> held{};
  std::int32_t j = 0;
  for (; j < std::min(depth, block.count); ++j)
    cascadeStep<N, true>(zero, poles, held, block, j);
  for (; j < block.count; ++j)
    cascadeStep<N, false>(zero, poles, held, block, j);
  for (; j < block.count + depth; ++j)
    cascadeStep<N, true>(zero, poles, held, block, j);
}

// Sample step 4: the cascade branch, nasal zero and pole, then the formants highest first. The
// filters are worked on as locals so that their memories stay in registers.
void cascadePass(klatt_global_t& g, SampleBlock& block) {
  if (g.model == 2) {
    block.cascade.fill(0.0);
    return;
  }
  klatt_resonator_t zero = g.nasal_zero;
  klatt_resonator_t* const formants[] = {&g.casc8, &g.casc7, &g.casc6, &g.casc5,
                                         &g.casc4, &g.casc3, &g.casc2, &g.casc1};
  const int skipped = 8 - std::clamp(g.cascade_count, 0, 8);
  auto run = [&]<std::size_t F>(std::integral_constant<std::size_t, F>) {
    std::array<klatt_resonator_t, F + 1> poles;
    poles[0] = g.nasal_pole_casc;
    for (std::size_t k = 0; k < F; ++k)
      poles[k + 1] = *formants[skipped + k];
    cascadeChain(zero, poles, block);
    g.nasal_pole_casc = poles[0];
    for (std::size_t k = 0; k < F; ++k)
      *formants[skipped + k] = poles[k + 1];
  };
  switch (8 - skipped) {
  case 8:
    run(std::integral_constant<std::size_t, 8>{});
    break;
  case 7:
    run(std::integral_constant<std::size_t, 7>{});
    break;
  case 6:
    run(std::integral_constant<std::size_t, 6>{});
    break;
  case 5:
    run(std::integral_constant<std::size_t, 5>{});
    break;
  case 4:
    run(std::integral_constant<std::size_t, 4>{});
    break;
  case 3:
    run(std::integral_constant<std::size_t, 3>{});
    break;
  case 2:
    run(std::integral_constant<std::size_t, 2>{});
    break;
  case 1:
    run(std::integral_constant<std::size_t, 1>{});
    break;
  default:
    run(std::integral_constant<std::size_t, 0>{});
    break;
  }
  g.nasal_zero = zero;
}

// Sample step 5, the filters: the parallel resonators and the first difference that feeds the
// upper formants. They do not depend on one another within a sample.
void parallelFilterPass(klatt_global_t& g, SampleBlock& block, double& previousParGlotout) {
  klatt_resonator_t p1 = g.par1, nasal = g.nasal_pole_par, p2 = g.par2, p3 = g.par3;
  klatt_resonator_t p4 = g.par4, p5 = g.par5, p6 = g.par6;
  const double gainFrication = g.gain_frication;
  double previous = previousParGlotout;
  for (std::int32_t j = 0; j < block.count; ++j) {
    const double par_glotout = block.par_glotout[j];
    block.formant1[j] = p1.resonate(par_glotout);
    block.nasal[j] = nasal.resonate(par_glotout);
    const double sourc = gainFrication * block.noise[j] + par_glotout - previous;
    previous = par_glotout;
    block.sourc[j] = sourc;
    block.formant6[j] = p6.resonate(sourc);
    block.formant5[j] = p5.resonate(sourc);
    block.formant4[j] = p4.resonate(sourc);
    block.formant3[j] = p3.resonate(sourc);
    block.formant2[j] = p2.resonate(sourc);
  }
  previousParGlotout = previous;
  g.par1 = p1;
  g.nasal_pole_par = nasal;
  g.par2 = p2;
  g.par3 = p3;
  g.par4 = p4;
  g.par5 = p5;
  g.par6 = p6;
}

// Sample steps 5-7, the sums: the branches with their alternating signs, the tap and the
// output stage.
void outputPass(klatt_global_t& g, const SampleBlock& block, std::int32_t* output) {
  klatt_resonator_t lowpass = g.output_lowpass;
  const double gainFrication = g.gain_frication, gainBypass = g.gain_bypass;
  const double gainOutput = g.gain_output;
  const std::uint8_t tap = g.output_tap;
  for (std::int32_t j = 0; j < block.count; ++j) {
    double out = block.cascade[j];
    out += block.formant1[j];
    out += block.nasal[j];
    out = block.formant6[j] - out;
    out = block.formant5[j] - out;
    out = block.formant4[j] - out;
    out = block.formant3[j] - out;
    out = block.formant2[j] - out;
    const double bypass = gainBypass * block.sourc[j];
    out = bypass - out;

    switch (tap) {
    case 1:
      out = block.voice[j];
      break;
    case 2:
      out = block.aspiration[j];
      break;
    case 3:
      out = gainFrication * block.noise[j];
      break;
    case 4:
      out = block.glotout[j];
      break;
    case 5:
      out = block.par_glotout[j];
      break;
    case 6:
      out = bypass;
      break;
    case 7:
      out = block.sourc[j];
      break;
    default:
      break;
    }

    out = lowpass.resonate(out);
    output[j] = klattOutputSample(out * gainOutput);
  }
  g.output_lowpass = lowpass;
}

// The sample steps of one frame, for one glottal source.
template <KlattSource Source>
void synthesizeSamples(klatt_global_t& g, klatt_frame_t& frame, KlattCarryState& carry,
                       std::int32_t* output) {
  double tiltMemory = 0.0;
  double previousParGlotout = 0.0;
  SampleBlock block;
  g.sample_pos = 0;
  while (g.sample_pos < g.frame_samples) {
    const std::int32_t first = g.sample_pos;
    block.count = std::min(kBlockSamples, g.frame_samples - first);
    sourcePass<Source>(g, frame, carry, tiltMemory, block);
    cascadePass(g, block);
    parallelFilterPass(g, block, previousParGlotout);
    outputPass(g, block, output + first);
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
