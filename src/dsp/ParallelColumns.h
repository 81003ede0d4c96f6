#pragma once

#include <functional>
#include <stop_token>

// Runs body(begin, end, worker) over the index range [0, count) in chunks, on `workers`
// threads of its own (the calling thread being one of them) that take the chunks in turn. Each
// worker index 0 ... workers - 1 is used by one thread at a time, so the body can keep a work
// space per worker. Every index is handled at most once; an exception of the body is passed on
// once all threads have stopped. Once `stop` is requested no further chunk starts: the chunks
// under way finish and the run returns. Returns whether every index was handled.
bool parallelColumns(int count, int workers, int chunk,
                     const std::function<void(int begin, int end, int worker)>& body,
                     std::stop_token stop = {});

// The number of workers for `count` independent columns: one for small jobs, at most
// `requested` (0 = the cores the process may run on, capped at a small pool) for large ones.
int workersFor(int count, int requested);

// The processors the process's CPU mask lets it run on (taskset, a container's share), at
// least 1: a pool of more threads than that only takes turns.
int availableCores();
