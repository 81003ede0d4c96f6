#pragma once

#include <cstdint>
#include <random>

// The engine's state that outlives one synthesis run: the alternating skew sign, the two
// sources' running values, the noise low-pass memory, the flutter frame count and the noise
// generator. A fresh instance makes a run reproducible; sharing one instance carries the state
// from run to run, as the workstation does.
struct KlattCarryState {
  std::int32_t skew = 0;
  double natural_vwave = 0.0;
  double impulsive_vwave = 0.0;
  double nlast = 0.0;
  std::int32_t time_count = 0;
  std::minstd_rand noise; // a uniform generator of non-negative integers, fixed default seed

  bool operator==(const KlattCarryState&) const = default;
};

// The carry state that the workstation's runs hand on from one to the next, as the engine's
// state runs on from frame to frame. A run starts from startOfRun() and hands its end state on
// by commit() only once its signal is kept, so that a run that was superseded or discarded
// changes nothing. With sameNoiseInEveryRun() every run starts from the initial state: a table
// then always gives the same samples, as `veltrano-cli synth` gives them. Used on one thread.
class SynthesisCarry {
public:
  KlattCarryState startOfRun() const { return m_sameNoise ? KlattCarryState{} : m_state; }
  void commit(const KlattCarryState& end) {
    if (!m_sameNoise) m_state = end;
  }
  // The state the next run starts from when every run does not start afresh.
  const KlattCarryState& carried() const { return m_state; }

  bool sameNoiseInEveryRun() const { return m_sameNoise; }
  void setSameNoiseInEveryRun(bool same) { m_sameNoise = same; }

private:
  KlattCarryState m_state;
  bool m_sameNoise = false;
};
