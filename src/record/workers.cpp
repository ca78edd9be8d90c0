/*
 * Runs queued tasks on a few threads. The first run call creates them, and each call appends to a
 * queue under lock_; serve, every thread's loop, takes from its front. Destruction sets stop_
 * under that lock, wakes all threads and joins them.
 */
#include "record/workers.h"

#include <algorithm>
#include <system_error>

workers::workers(unsigned most) : most_(most) {}

workers::~workers() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  told_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void workers::run(std::function<void()> task) {
  if (!started_) {
    // All but one of the processor's cores, up to `most`.
    started_ = true;
    const unsigned cores = std::thread::hardware_concurrency();
    // With most_ 4, 8 cores give 4 threads; an unknown count (0) gives 1.
    const unsigned wanted = std::max(1u, std::min(most_, cores > 1 ? cores - 1 : 1));
    for (unsigned k = 0; k < wanted; ++k) {
      try {
        threads_.emplace_back([this] { serve(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  if (threads_.empty()) return task();
  {
    std::lock_guard<std::mutex> hold(lock_);
    tasks_.push_back(std::move(task));
  }
  told_.notify_one();
}

void workers::serve() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    told_.wait(hold, [this] { return stop_ || !tasks_.empty(); });
    if (stop_) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Unlocked while the task runs, so others can queue or take tasks.
    hold.unlock();
    task();
    hold.lock();
  }
}
