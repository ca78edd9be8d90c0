#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads of a writer's own that run the tasks given them, the
// oldest first. Where no thread can be had (the browser build), each task
// runs as it is given.
class workers {
 public:
  explicit workers(unsigned most);
  ~workers();  // the tasks not begun are dropped
  workers(const workers&) = delete;
  workers& operator=(const workers&) = delete;

  void run(std::function<void()> task);

 private:
  void serve();

  unsigned most_;
  bool started_ = false;
  std::mutex lock_;
  std::condition_variable told_;
  std::deque<std::function<void()>> tasks_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// A task's end, for whoever waits on its results.
class task_end {
 public:
  void done() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      done_ = true;
    }
    ended_.notify_all();
  }
  bool ended() {
    std::lock_guard<std::mutex> hold(lock_);
    return done_;
  }
  void wait() {
    std::unique_lock<std::mutex> hold(lock_);
    ended_.wait(hold, [this] { return done_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable ended_;
  bool done_ = false;
};
