/*
 * Shares an index range among threads through one atomic counter: each worker takes the next chunk
 * until the range, a stop or an error ends its loop. The first exception is kept and rethrown
 * after the threads are joined, and a count of finished indices tells whether the range was
 * completed.
 */
#include "ParallelColumns.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxPool = 8;
constexpr int kColumnsPerWorker = 64;

} // namespace

int workersFor(int count, int requested) {
  const int pool = requested > 0 ? requested : std::min(kMaxPool, availableCores());
  // With a pool of 8, 200 columns get 200 / 64 = 3 workers and 1000 get 8; fewer than 128 stay on
  // one.
  return std::clamp(count / kColumnsPerWorker, 1, std::max(pool, 1));
}

int availableCores() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (::sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(CPU_COUNT(&mask), 1);
  // A mask wider than the set's 1024 processors: the machine's count is the best there is.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool parallelColumns(int count, int workers, int chunk,
                     const std::function<void(int begin, int end, int worker)>& body,
                     std::stop_token stop) {
  if (count <= 0) return true;
  chunk = std::max(chunk, 1);
  workers = std::clamp(workers, 1, (count + chunk - 1) / chunk);
  std::atomic<int> next{0};
  std::atomic<int> handled{0};
  std::atomic<bool> failed{false};
  std::exception_ptr firstError;
  std::mutex errorLock;
  auto work = [&](int worker) {
    try {
      while (!failed && !stop.stop_requested()) {
        const int begin = next.fetch_add(chunk);
        if (begin >= count) return;
        const int end = std::min(begin + chunk, count);
        body(begin, end, worker);
        handled += end - begin;
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(errorLock);
      if (!firstError) firstError = std::current_exception();
      failed = true;
    }
  };
  {
    // The end of this block joins the threads, so firstError and handled are final when read below
    // and the captured locals outlive their users.
    std::vector<std::jthread> threads;
    threads.reserve(workers - 1);
    for (int worker = 1; worker < workers; ++worker)
      threads.emplace_back(work, worker);
    work(0);
  }
  if (firstError) std::rethrow_exception(firstError);
  return handled == count;
}
