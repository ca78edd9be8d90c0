/*
 * Workers claim item numbers from an atomic counter and flag each finished item under the lock,
 * where wait_for looks for it.
 */
#include "screens/ahead.h"

#include <system_error>

ahead::ahead(int items, unsigned threads, std::function<void(int)> job)
    : count(items), work(std::move(job)), done(static_cast<size_t>(items > 0 ? items : 0), 0) {
  workers.reserve(threads);
  for (unsigned k = 0; k < threads; ++k) {
    try {
      workers.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: make do with those started
    }
  }
}

void ahead::run() {
  while (!stop.load(std::memory_order_relaxed)) {
    const int k = next.fetch_add(1);
    if (k >= count) break;
    work(k);
    {
      // Setting the flag under the lock keeps a waiter from missing it between its test and its
      // sleep.
      std::lock_guard<std::mutex> g(lock);
      done[static_cast<size_t>(k)] = 1;
    }
    ready.notify_one();
  }
}

void ahead::wait_for(int k) {
  if (workers.empty()) {  // not one thread could be started: work here
    // Advancing next past each item keeps a later call from doing it again.
    for (int j = next.load(); j <= k && j < count; j = next.load()) {
      work(j);
      next.store(j + 1);
    }
    return;
  }
  std::unique_lock<std::mutex> g(lock);
  ready.wait(g, [&] { return done[static_cast<size_t>(k)] != 0; });
}

void ahead::finish() {
  // Items already claimed are completed, the rest dropped; do not wait for a dropped one
  // afterwards.
  stop = true;
  for (std::thread& t : workers)
    if (t.joinable()) t.join();
}

unsigned worker_count(int count, unsigned limit, unsigned kept) {
  unsigned n = std::thread::hardware_concurrency();
  // With 8 cores and 1 kept this gives 7; an unknown core count, reported as 0, gives 1.
  n = n > kept ? n - kept : 1;
  if (n > limit) n = limit;
  if (count > 0 && n > static_cast<unsigned>(count)) n = static_cast<unsigned>(count);
  return n < 1 ? 1 : n;
}
