#pragma once

#include "document/VeltranoError.h"

#include <QFuture>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

// Background work of a window or a document. Each run computes a Result on the application's
// thread pool from inputs it was given by value (copies, or shared immutable buffers), and the
// result comes back by value on the thread that made the job. Starting a run cancels the one
// before it, whose result is then dropped; destroying the job cancels every run and waits for
// it, so that no run outlives its owner and no result reaches an owner that is gone.
//
// A run is told to stop through its std::stop_token; work that takes long checks it between its
// steps. A VeltranoError thrown by the work (a failed allocation as "Memory Error", any other
// exception as "Analysis Error") abandons the run and goes to the failure callback instead.
template <class Result> class AnalysisJob {
public:
  using Work = std::function<Result(std::stop_token)>;
  using Done = std::function<void(Result)>;
  using Failed = std::function<void(const VeltranoError&)>;

  AnalysisJob() : m_receiver(std::make_unique<QObject>()) {}
  ~AnalysisJob() { cancelAndWait(); }
  AnalysisJob(const AnalysisJob&) = delete;
  AnalysisJob& operator=(const AnalysisJob&) = delete;

  void start(Work work, Done done, Failed failed = {}) {
    cancel();
    std::erase_if(m_runs, [](const Run& run) { return run.future.isFinished(); });
    const std::uint64_t generation = m_generation;
    m_done = std::move(done);
    m_failed = std::move(failed);
    m_waiting = true;
    Run& run = m_runs.emplace_back();
    QObject* receiver = m_receiver.get();
    run.future = QtConcurrent::run(
        [this, receiver, generation, work = std::move(work), stop = run.stop.get_token()] {
          auto outcome = std::make_shared<Outcome>();
          if (!stop.stop_requested()) {
            try {
              outcome->value.emplace(work(stop));
            } catch (const VeltranoError& error) {
              outcome->error = error;
            } catch (const std::bad_alloc&) {
              outcome->error = VeltranoError("Memory Error", "Unable to allocate memory");
            } catch (const std::exception&) {
              // Whatever else went wrong, the run ends with an answer the user can read.
              outcome->error = VeltranoError("Analysis Error", "The computation failed.");
            }
          }
          // Delivered only while the receiver, and with it the job, still exists.
          QMetaObject::invokeMethod(
              receiver, [this, generation, outcome] { deliver(generation, std::move(*outcome)); },
              Qt::QueuedConnection);
        });
  }

  // Tells the runs to stop and drops their results; each still ends on its own.
  void cancel() {
    ++m_generation;
    m_waiting = false;
    for (Run& run : m_runs)
      run.stop.request_stop();
  }

  // Whether a run whose result is still wanted has not delivered it yet.
  bool isRunning() const { return m_waiting; }

  // Cancels every run and returns once none is running.
  void cancelAndWait() {
    cancel();
    for (Run& run : m_runs)
      run.future.waitForFinished();
    m_runs.clear();
  }

private:
  struct Outcome {
    std::optional<Result> value;
    std::optional<VeltranoError> error;
  };
  struct Run {
    std::stop_source stop;
    QFuture<void> future;
  };

  void deliver(std::uint64_t generation, Outcome outcome) {
    if (generation != m_generation) return;
    // The callbacks may start the next run, which brings callbacks of its own.
    const Done done = std::move(m_done);
    const Failed failed = std::move(m_failed);
    m_waiting = false;
    if (outcome.value && done) done(std::move(*outcome.value));
    if (outcome.error && failed) failed(*outcome.error);
  }

  std::unique_ptr<QObject> m_receiver; // lives on the thread the results go to
  std::uint64_t m_generation = 0;
  std::vector<Run> m_runs;
  Done m_done;
  Failed m_failed;
  bool m_waiting = false;
};
