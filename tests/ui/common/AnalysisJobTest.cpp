/*
 * Runs small lambdas through an AnalysisJob and checks where they run, which results arrive and
 * what happens to errors. A run works on another thread, while its callback comes back on the
 * test's thread; waitFor() processes events so that it can get there. Gate and promises fix the
 * order between the two threads where a test depends on it, so no test relies on a sleep.
 */
#include "ui/common/AnalysisJob.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Blocks a run until the test lets it go, or until the run is told to stop.
class Gate {
public:
  // Waits for open() or a stop request; true when opened.
  bool pass(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    // The predicate decides the result: a stop request wakes the wait and gives false while the
    // gate is shut, but a gate already open gives true even after a stop.
    return m_changed.wait(lock, stop, [&] { return m_open; });
  }
  void open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }

private:
  std::mutex m_mutex;
  // The plain condition_variable has no wait that takes a stop token, hence the _any form.
  std::condition_variable_any m_changed;
  // Guarded by m_mutex. It never goes back to false, so one open() lets later passes through as
  // well.
  bool m_open = false;
};

bool waitFor(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 5000);
}

} // namespace

TEST(AnalysisJob, ComputesElsewhereAndDeliversTheResultByValueOnItsOwnThread) {
  AnalysisJob<std::vector<int>> job;
  // Atomic because the worker thread writes it; the two variables below are written by the
  // callback, which is expected on this thread.
  std::atomic<QThread*> worker = nullptr;
  std::optional<std::vector<int>> delivered;
  QThread* deliveredOn = nullptr;
  job.start(
      [&](std::stop_token) {
        worker = QThread::currentThread();
        return std::vector<int>{1, 2, 3};
      },
      [&](std::vector<int> result) {
        delivered = std::move(result);
        deliveredOn = QThread::currentThread();
      });
  // No event has been processed since start(), so the job must still count as running even if the
  // worker has already returned.
  EXPECT_TRUE(job.isRunning());
  ASSERT_TRUE(waitFor([&] { return delivered.has_value(); }));
  EXPECT_EQ(*delivered, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
  EXPECT_NE(worker.load(), QCoreApplication::instance()->thread());
  EXPECT_FALSE(job.isRunning());
}

TEST(AnalysisJob, ANewerRunSupersedesAnOlderOneWhoseResultIsDropped) {
  AnalysisJob<std::string> job;
  Gate first;
  std::promise<void> firstStarted;
  std::atomic<bool> firstStopped = false;
  std::vector<std::string> delivered;
  job.start(
      [&](std::stop_token stop) {
        firstStarted.set_value();
        firstStopped = !first.pass(stop);
        return std::string("first");
      },
      [&](std::string result) { delivered.push_back(result); });
  // The second start() must find the first run inside its work; a run stopped before it began
  // would leave firstStopped false.
  firstStarted.get_future().wait();
  job.start([](std::stop_token) { return std::string("second"); },
            [&](std::string result) { delivered.push_back(result); });
  ASSERT_TRUE(waitFor([&] { return !delivered.empty(); }));
  // Once the runs have ended, firstStopped has its final value, and the processEvents() below
  // gives a late "first" its chance to show up in the list.
  job.cancelAndWait();
  EXPECT_TRUE(firstStopped) << "the superseded run was told to stop";
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, std::vector<std::string>{"second"});
}

TEST(AnalysisJob, DestroyingTheJobStopsItsRunAndWaitsForIt) {
  // Never opened, so only a stop request can end the run. It stands outside the block because the
  // run uses it until the job is destroyed.
  Gate never;
  std::promise<void> started;
  std::atomic<bool> finished = false;
  bool delivered = false;
  {
    AnalysisJob<int> job;
    job.start(
        [&](std::stop_token stop) {
          started.set_value();
          never.pass(stop);
          finished = true;
          return 1;
        },
        [&](int) { delivered = true; });
    started.get_future().wait();
  }
  EXPECT_TRUE(finished) << "the run ended before the job was gone";
  QCoreApplication::processEvents();
  EXPECT_FALSE(delivered);
}

TEST(AnalysisJob, ErrorsOfTheWorkGoToTheFailureCallback) {
  AnalysisJob<int> job;
  std::vector<std::string> failures;
  const auto failed = [&](const VeltranoError& error) {
    failures.push_back(error.name + ": " + error.reason);
  };
  // A lambda that only throws would deduce void, so the result type is spelled out. Each failure
  // is awaited before the next start(), which would otherwise supersede the run.
  job.start([](std::stop_token) -> int { throw VeltranoError("Analysis Error", "no samples"); },
            [](int) { FAIL() << "no result"; }, failed);
  ASSERT_TRUE(waitFor([&] { return failures.size() == 1; }));
  job.start([](std::stop_token) -> int { throw std::bad_alloc(); }, [](int) { FAIL(); }, failed);
  ASSERT_TRUE(waitFor([&] { return failures.size() == 2; }));
  job.start([](std::stop_token) -> int { throw std::length_error("vector::reserve"); },
            [](int) { FAIL(); }, failed);
  ASSERT_TRUE(waitFor([&] { return failures.size() == 3; }));
  EXPECT_FALSE(job.isRunning());
  EXPECT_EQ(failures[0], "Analysis Error: no samples");
  EXPECT_EQ(failures[1], "Memory Error: Unable to allocate memory");
  EXPECT_EQ(failures[2], "Analysis Error: vector::reserve") << "the exception's own text stays";
}

TEST(AnalysisJob, AResultMayStartTheNextRun) {
  AnalysisJob<int> job;
  std::vector<int> delivered;
  // A std::function, because the callback has to name itself to start the next run. From 1 it
  // starts 2, then 3, where value < 3 ends the chain. The work copies value, since the parameter
  // is gone when the worker reads it.
  std::function<void(int)> next = [&](int value) {
    delivered.push_back(value);
    if (value < 3) job.start([value](std::stop_token) { return value + 1; }, next);
  };
  job.start([](std::stop_token) { return 1; }, next);
  ASSERT_TRUE(waitFor([&] { return delivered.size() == 3; }));
  EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
}
