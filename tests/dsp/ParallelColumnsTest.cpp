/*
 * Checks parallelColumns, which cuts an index range into chunks and hands each to a body together
 * with the slot of the worker running it, and the helpers that choose how many workers to use. It
 * returns true once the range is handled and false when a stop token ended it early. Bodies that
 * may run on several threads count in atomics, which are read after the call has returned. The
 * last test narrows the thread's processor mask to get single-core behaviour on a larger machine.
 */
#include "dsp/ParallelColumns.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

TEST(ParallelColumns, HandlesEveryIndexOnceWithOneWorkerPerSlot) {
  for (const int workers : {1, 3, 16}) {
    std::vector<std::atomic<int>> seen(1000);
    std::vector<std::atomic<int>> busy(workers);
    std::atomic<bool> shared{false};
    // 1000 is not a multiple of 7: after 142 full chunks one of 6 indexes remains, so an end that
    // is not clipped would write past `seen`.
    parallelColumns(1000, workers, 7, [&](int begin, int end, int worker) {
      // A count other than 0 on entry means two chunks run under one slot at the same time, which
      // would break bodies that keep scratch data per slot.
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
                                 // Chunks begin at multiples of 10, so this is reached from 200
                                 // on. Several workers may throw, yet the caller gets one
                                 // exception.
                                 if (begin >= 200) throw std::runtime_error("column failed");
                               }),
               std::runtime_error);
}

TEST(ParallelColumns, AStopBeforeTheRunStartsNoChunk) {
  std::stop_source source;
  source.request_stop();
  std::atomic<int> chunks{0};
  EXPECT_FALSE(parallelColumns(
      1000, 4, 10, [&](int, int, int) { ++chunks; }, source.get_token()));
  EXPECT_EQ(chunks.load(), 0);
}

TEST(ParallelColumns, AStopDuringTheRunStartsNoFurtherChunk) {
  // One worker: the chunk that asks for the stop is the last one handled.
  std::stop_source source;
  std::vector<int> seen(1000, 0);
  EXPECT_FALSE(parallelColumns(
      1000, 1, 10,
      [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i)
          ++seen[i];
        if (begin == 100) source.request_stop();
      },
      source.get_token()));
  // The chunk from 100 to 109 asks for the stop but is still finished: 110 indexes are handled and
  // 890 are not.
  EXPECT_EQ(std::count(seen.begin(), seen.begin() + 110, 1), 110);
  EXPECT_EQ(std::count(seen.begin() + 110, seen.end(), 0), 890);

  // Several workers: each may finish the chunk it holds and have taken one more just before
  // the stop, but none starts another after it.
  std::stop_source shared;
  std::vector<std::atomic<int>> handled(1000);
  EXPECT_FALSE(parallelColumns(
      1000, 4, 10,
      [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i)
          ++handled[i];
        if (begin == 100) shared.request_stop();
      },
      shared.get_token()));
  int count = 0;
  for (const auto& h : handled) {
    ASSERT_LE(h.load(), 1);
    count += h.load();
  }
  // The three other workers may add two chunks of 10 each to the first 110, so 170 is the limit.
  EXPECT_LE(count, 110 + 2 * 3 * 10);
}

TEST(ParallelColumns, ATokenThatNeverFiresHandlesEveryIndex) {
  std::stop_source source;
  std::atomic<int> total{0};
  EXPECT_TRUE(parallelColumns(
      1000, 4, 7, [&](int begin, int end, int) { total += end - begin; }, source.get_token()));
  EXPECT_EQ(total.load(), 1000);
  // An empty range counts as complete, so the result is true although the body has nothing to do.
  EXPECT_TRUE(parallelColumns(
      0, 4, 7, [](int, int, int) {}, source.get_token()));
}

TEST(ParallelColumns, SmallJobsUseOneWorker) {
  EXPECT_EQ(workersFor(20, 8), 1);
  EXPECT_EQ(workersFor(790, 4), 4);
  EXPECT_EQ(workersFor(790, 1), 1);
  // A request of 0 leaves the choice to the machine, so only the lower bound can be checked.
  EXPECT_GE(workersFor(790, 0), 1);
}

// Restricts the calling thread (and the threads it starts) to the first processor of its mask
// while it lives.
class OneProcessor {
public:
  OneProcessor() {
    ::sched_getaffinity(0, sizeof m_old, &m_old);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &m_old)) {
        CPU_SET(cpu, &one);
        // One processor is enough. It is taken from the old mask because processor 0 may not be
        // allowed for this process.
        break;
      }
    ::sched_setaffinity(0, sizeof one, &one);
  }
  // Runs even if an assertion leaves the test early; otherwise later tests on this thread would
  // stay confined to one processor.
  ~OneProcessor() { ::sched_setaffinity(0, sizeof m_old, &m_old); }

private:
  cpu_set_t m_old;
};

TEST(ParallelColumns, OnOneProcessorOfTheMaskTheCallingThreadDoesAllTheWork) {
  // Must come before the calls below, since availableCores and workersFor are expected to follow
  // the current mask.
  const OneProcessor one;
  EXPECT_EQ(availableCores(), 1);
  const int workers = workersFor(790, 0);
  EXPECT_EQ(workers, 1);
  std::atomic<int> elsewhere{0};
  const std::thread::id caller = std::this_thread::get_id();
  EXPECT_TRUE(parallelColumns(
      790, workers, 7, [&](int, int, int) { elsewhere += std::this_thread::get_id() != caller; }));
  EXPECT_EQ(elsewhere.load(), 0);
}

} // namespace
