/*
 * Every call leases the same static state, waiting while another thread's lease lives.
 */
#include "KlattCarryState.h"

CarryStateLease workstationCarryState() {
  static std::mutex mutex;
  static KlattCarryState state;
  return CarryStateLease(mutex, state);
}
