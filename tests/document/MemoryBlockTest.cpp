/*
 * Checks that a block starts zeroed, that a typed view of it covers whole elements only, and that
 * a failed allocation becomes a VeltranoError.
 */
#include "document/MemoryBlock.h"

#include "document/VeltranoError.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(MemoryBlock, StartsZeroAndKnowsItsSize) {
  MemoryBlock block(4 * 10 + 2);
  EXPECT_EQ(block.size(), 42u);
  auto floats = block.as<float>();
  EXPECT_EQ(floats.size(), 10u); // the two trailing bytes are no whole float
  EXPECT_TRUE(std::all_of(floats.begin(), floats.end(), [](float v) { return v == 0.0f; }));
}

TEST(MemoryBlock, ImpossibleSizeRaisesMemoryErrorWithTheCallersReason) {
  try {
    // The one is widened to size_t first, because 2 to the power 42 does not fit an int.
    MemoryBlock block(std::size_t{1} << 42, "Unable to allocate memory, in x"); // 4 TiB
    FAIL() << "allocation should have failed";
  } catch (const VeltranoError& e) {
    EXPECT_EQ(e.name, "Memory Error");
    EXPECT_EQ(e.reason, "Unable to allocate memory, in x");
  }
}
