#include "CKlattEngine.h"

#include "KlattTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

void CKlattEngine::setupFrame(klatt_global_t& g, klatt_frame_t& frame) {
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

void CKlattEngine::flutter(klatt_global_t& g, klatt_frame_t& frame) {
  const double a = g.flutter_percent / 50.0;
  const double b = g.base_f0 / 100.0;
  const double t = m_carry.time_count;
  const double delta =
      a * b * (std::sin(79.79645458 * t) + std::sin(44.61061634 * t) + std::sin(29.53097138 * t)) *
      10.0;
  frame.f0 += static_cast<std::int32_t>(delta);
  // Counts frames for as long as the state lives; wraps instead of overflowing.
  m_carry.time_count =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(m_carry.time_count) + 1);
}

double CKlattEngine::gen_noise(klatt_global_t& g) {
  g.noise_rand = static_cast<std::int32_t>(m_carry.noise() % 16383) - 8191;
  const double noise = m_carry.nlast * 0.75 + g.noise_rand;
  m_carry.nlast = noise;
  return noise;
}

double CKlattEngine::natural_source(klatt_global_t& g) {
  if (g.period_pos < g.nopen) {
    g.pulse_a -= g.pulse_b;
    m_carry.natural_vwave += g.pulse_a;
    return m_carry.natural_vwave * 0.028;
  }
  m_carry.natural_vwave = 0.0;
  return 0.0;
}

double CKlattEngine::impulsive_source(klatt_global_t& g) {
  const double x = g.period_pos >= 0 && g.period_pos <= 2 ? doublet[g.period_pos] : 0.0;
  m_carry.impulsive_vwave = x;
  return g.glottal_res.resonate(x);
}

double CKlattEngine::sample_table_source(const klatt_global_t& g) const {
  if (g.T0 <= 0 || g.sample_count <= 0 || g.sample_table == nullptr || g.period_pos < 0) return 0.0;
  const double phase = static_cast<double>(g.period_pos) / g.T0 * g.sample_count;
  // The waveform is one cycle: the entry after the last is the first again.
  const auto i = static_cast<std::int64_t>(phase);
  const double f = phase - static_cast<double>(i);
  const std::int32_t here = g.sample_table[i % g.sample_count];
  const std::int32_t next = g.sample_table[(i + 1) % g.sample_count];
  return (here + (next - here) * f) * g.sample_scale;
}

double CKlattEngine::glottalSource(klatt_global_t& g) {
  switch (g.source_kind) {
  case kImpulsiveSource:
    return impulsive_source(g);
  case kNaturalSource:
    return natural_source(g);
  case kSampledSource:
    return sample_table_source(g);
  default:
    return 0.0;
  }
}

void CKlattEngine::pitch_synch_par_reset(klatt_global_t& g, klatt_frame_t& frame) {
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
      if (!g.quiet) std::printf("Warning: glottal open period cannot exceed T0, truncated\n");
    }
    if (nopen < kMinOpenPeriod) {
      nopen = kMinOpenPeriod;
      if (!g.quiet) {
        std::printf("Warning: minimum glottal open period is 10 samples.\n");
        std::printf("truncated, nopen = %i\n", static_cast<int>(nopen));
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
        std::printf("Kskew duration=%d > glottal closed period=%d, truncate\n", frame.skew, closed);
      frame.skew = closed;
    }
    const std::int32_t k = frame.skew;
    m_carry.skew = m_carry.skew >= 0 ? k : -k;
    g.T0 += m_carry.skew;
    m_carry.skew = -m_carry.skew;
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

void CKlattEngine::parwave(klatt_global_t* gp, klatt_frame_t* framep, std::int32_t* output) {
  klatt_global_t& g = *gp;
  klatt_frame_t& frame = *framep;
  setupFrame(g, frame);
  flutter(g, frame);

  double tiltMemory = 0.0;
  double previousParGlotout = 0.0;
  for (g.sample_pos = 0; g.sample_pos < g.frame_samples; ++g.sample_pos) {
    double noise = gen_noise(g);
    if (g.period_pos > g.noise_mod_start) noise *= 0.5;

    double voice = 0.0;
    for (int quarter = 0; quarter < 4; ++quarter) {
      voice = glottalSource(g);
      if (g.period_pos >= g.T0) {
        g.period_pos = 0;
        pitch_synch_par_reset(g, frame);
      }
      voice = g.voicing_lowpass.resonate(voice);
      ++g.period_pos;
    }
    voice = voice * g.tilt_keep + tiltMemory * g.tilt_decay;
    tiltMemory = voice;
    if (g.period_pos < g.nopen) voice += g.gain_breath * g.noise_rand;

    const double aspiration = g.gain_aspiration * noise;
    const double glotout = g.gain_voice * voice + aspiration;
    const double par_glotout = g.gain_voice_par * voice + aspiration;

    double out = 0.0;
    if (g.model != 2) {
      out = g.nasal_zero.antiresonate(glotout);
      out = g.nasal_pole_casc.resonate(out);
      if (g.cascade_count >= 8) out = g.casc8.resonate(out);
      if (g.cascade_count >= 7) out = g.casc7.resonate(out);
      if (g.cascade_count >= 6) out = g.casc6.resonate(out);
      if (g.cascade_count >= 5) out = g.casc5.resonate(out);
      if (g.cascade_count >= 4) out = g.casc4.resonate(out);
      if (g.cascade_count >= 3) out = g.casc3.resonate(out);
      if (g.cascade_count >= 2) out = g.casc2.resonate(out);
      if (g.cascade_count >= 1) out = g.casc1.resonate(out);
    }

    out += g.par1.resonate(par_glotout);
    out += g.nasal_pole_par.resonate(par_glotout);
    const double frics = g.gain_frication * noise;
    const double sourc = frics + par_glotout - previousParGlotout;
    previousParGlotout = par_glotout;
    out = g.par6.resonate(sourc) - out;
    out = g.par5.resonate(sourc) - out;
    out = g.par4.resonate(sourc) - out;
    out = g.par3.resonate(sourc) - out;
    out = g.par2.resonate(sourc) - out;
    const double bypass = g.gain_bypass * sourc;
    out = bypass - out;

    switch (g.output_tap) {
    case 1:
      out = voice;
      break;
    case 2:
      out = aspiration;
      break;
    case 3:
      out = frics;
      break;
    case 4:
      out = glotout;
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

    out = g.output_lowpass.resonate(out);
    output[g.sample_pos] = klattOutputSample(out * g.gain_output);
  }
}
