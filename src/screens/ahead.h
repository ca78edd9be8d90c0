#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Work items 0..count-1 done ahead on worker threads, taken in rising
// order, while the caller uses each result in turn: wait_for(k) returns
// once item k is done. Each item must depend on nothing but its number.
class ahead {
 public:
  ahead(int count, unsigned threads, std::function<void(int)> work);
  ~ahead() { finish(); }
  ahead(const ahead&) = delete;
  ahead& operator=(const ahead&) = delete;

  void wait_for(int k);
  // Stops handing out items and waits for the workers (idempotent).
  void finish();

 private:
  const int count;
  std::function<void(int)> work;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable ready;
  std::vector<char> done;
  std::vector<std::thread> workers;

  void run();
};

// Worker threads worth starting for count items: at most limit, at most
// the cores there are less those kept for other work, at least one.
unsigned worker_count(int count, unsigned limit, unsigned kept = 0);
