#include "dsp/ParallelColumns.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

TEST(ParallelColumns, HandlesEveryIndexOnceWithOneWorkerPerSlot) {
  for (const int workers : {1, 3, 16}) {
    std::vector<std::atomic<int>> seen(1000);
    std::vector<std::atomic<int>> busy(workers);
    std::atomic<bool> shared{false};
    parallelColumns(1000, workers, 7, [&](int begin, int end, int worker) {
      if (busy[worker]++ != 0) shared = true;
      for (int i = begin; i < end; ++i)
        ++seen[i];
      --busy[worker];
    });
    for (const auto& s : seen)
      ASSERT_EQ(s.load(), 1);
    EXPECT_FALSE(shared);
  }
}

TEST(ParallelColumns, PassesOnTheBodysException) {
  EXPECT_THROW(parallelColumns(500, 4, 10,
                               [](int begin, int, int) {
                                 if (begin >= 200) throw std::runtime_error("column failed");
                               }),
               std::runtime_error);
}

TEST(ParallelColumns, SmallJobsUseOneWorker) {
  EXPECT_EQ(workersFor(20, 8), 1);
  EXPECT_EQ(workersFor(790, 4), 4);
  EXPECT_EQ(workersFor(790, 1), 1);
  EXPECT_GE(workersFor(790, 0), 1);
}

} // namespace
