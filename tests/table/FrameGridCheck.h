#pragma once

#include "document/MyDocument.h"

#include <gtest/gtest.h>

// How the document length relates to the frames.
enum class LengthRule {
  WholeFrames, // m_dLengthMS = interval x N
  AsEntered,   // the rebuild keeps the length typed in: N = trunc(length) / interval
};

// The frame grid after any table operation: keys "0" and k x interval for k = 1 ... N without
// a gap, m_nColumnNum = N, the length as `rule` says, and every frame cell showing its value.
::testing::AssertionResult frameGridHolds(const MyDocument& document,
                                          LengthRule rule = LengthRule::WholeFrames);
