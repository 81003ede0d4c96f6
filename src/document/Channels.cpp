/*
 * Keeps the frame interval at least 1, so callers can divide by it.
 */
#include "Channels.h"

std::int32_t Channels::updateIntervalMS() {
  if (m_nUpdateIntervalMS < 1) m_nUpdateIntervalMS = 10;
  return m_nUpdateIntervalMS;
}
