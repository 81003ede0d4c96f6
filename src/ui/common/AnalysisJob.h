#pragma once

#include "Failure.h"
#include "JobMailbox.h"
#include "document/VeltranoError.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

// Background work of a window or a document. Each run computes a Result on a thread of its own
// from inputs it was given by value (copies, or shared immutable buffers), and the result comes
// back by value on the thread that made the job. Starting a run cancels the one before it, whose
// result is then dropped; destroying the job cancels every run and joins its thread, so that no
// run outlives its owner and no result reaches an owner that is gone.
//
// A run is told to stop through its std::stop_token; work that takes long checks it between its
// steps. A VeltranoError thrown by the work (a failed allocation as kMemoryError, any other
// exception as "Analysis Error" with its own text) abandons the run and goes to the failure
// callback instead.
//
// Each run has a thread it owns rather than a place in a shared pool, and its result is handed
// over under a lock of the job's: the hand-over of the inputs (thread start), of the result (the
// lock) and the end (join) are then all synchronisations that a race detector sees, so that it
// can judge every access of the work. (Qt's own locks are invisible to it.)
template <class Result> class AnalysisJob {
public:
  using Work = std::function<Result(std::stop_token)>;
  using Done = std::function<void(Result)>;
  using Failed = std::function<void(const VeltranoError&)>;

  AnalysisJob() : m_mailbox(std::make_unique<JobMailbox>([this] { collect(); })) {}
  ~AnalysisJob() { cancelAndWait(); }
  AnalysisJob(const AnalysisJob&) = delete;
  AnalysisJob& operator=(const AnalysisJob&) = delete;

  void start(Work work, Done done, Failed failed = {}) {
    cancel();
    joinFinishedRuns();
    const std::uint64_t generation = m_generation;
    m_done = std::move(done);
    m_failed = std::move(failed);
    m_waiting = true;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    m_runs.push_back(
        {std::jthread([this, generation, finished, work = std::move(work)](std::stop_token stop) {
           Outcome outcome;
           if (!stop.stop_requested()) {
             try {
               outcome.value.emplace(work(stop));
             } catch (const std::exception&) {
               // Whatever went wrong, the run ends with an answer to show.
               outcome.error = currentFailure("Analysis Error");
             }
           }
           {
             const std::lock_guard lock(m_arrivedLock);
             m_arrived.emplace_back(generation, std::move(outcome));
           }
           // The collection joins this thread, which has nothing left to do then.
           finished->store(true);
           m_mailbox->ring();
         }),
         finished});
  }

  // Tells the runs to stop and drops their results; each still ends on its own.
  void cancel() {
    ++m_generation;
    m_waiting = false;
    for (Run& run : m_runs)
      run.thread.request_stop();
  }

  // Whether a run whose result is still wanted has not delivered it yet.
  bool isRunning() const { return m_waiting; }

  // Cancels every run and returns once none is running.
  void cancelAndWait() {
    cancel();
    m_runs.clear(); // each thread is joined as it goes
  }

private:
  struct Outcome {
    std::optional<Result> value;
    std::optional<VeltranoError> error;
  };
  struct Run {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  void joinFinishedRuns() {
    std::erase_if(m_runs, [](const Run& run) { return run.finished->load(); });
  }

  void collect() {
    joinFinishedRuns();
    std::vector<std::pair<std::uint64_t, Outcome>> arrived;
    {
      const std::lock_guard lock(m_arrivedLock);
      arrived.swap(m_arrived);
    }
    for (auto& [generation, outcome] : arrived)
      deliver(generation, std::move(outcome));
  }

  void deliver(std::uint64_t generation, Outcome outcome) {
    if (generation != m_generation) return;
    // The callbacks may start the next run, which brings callbacks of its own.
    const Done done = std::move(m_done);
    const Failed failed = std::move(m_failed);
    m_waiting = false;
    if (outcome.value && done) done(std::move(*outcome.value));
    if (outcome.error && failed) failed(*outcome.error);
  }

  std::unique_ptr<JobMailbox> m_mailbox; // lives on the thread the results go to
  std::mutex m_arrivedLock;
  std::vector<std::pair<std::uint64_t, Outcome>> m_arrived; // finished runs' outcomes
  std::uint64_t m_generation = 0;
  std::vector<Run> m_runs;
  Done m_done;
  Failed m_failed;
  bool m_waiting = false;
};
