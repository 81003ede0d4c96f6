/*
 * Reads a channel's frame interval, leaving the stored value unchanged.
 */
#include "Channels.h"

std::int32_t Channels::updateIntervalMS() const {
  return m_nUpdateIntervalMS < 1 ? 10 : m_nUpdateIntervalMS;
}
