#pragma once

#include <cstdint>
#include <mutex>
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
};

// The workstation's one carry state, held under its lock for as long as the lease lives, so
// that runs from any thread follow one another.
class CarryStateLease {
public:
  CarryStateLease(std::mutex& mutex, KlattCarryState& state) : m_lock(mutex), m_state(state) {}
  KlattCarryState& state() { return m_state; }

private:
  std::unique_lock<std::mutex> m_lock;
  KlattCarryState& m_state;
};

CarryStateLease workstationCarryState();
