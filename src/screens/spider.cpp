#include "screens/spider.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/bgi.h"
#include "platform/keyboard.h"
#include "shell/fatal.h"

namespace {

// Rows computed ahead by worker threads; the drawing thread waits for each
// row in turn, tests the keyboard and puts it on the screen.
struct row_pool {
  int16_t h;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::mutex lock;
  std::condition_variable ready;
  std::vector<char> done;

  explicit row_pool(int16_t rows) : h(rows), done(static_cast<size_t>(rows), 0) {}

  void finished(int y) {
    {
      std::lock_guard<std::mutex> g(lock);
      done[static_cast<size_t>(y)] = 1;
    }
    ready.notify_one();
  }

  void wait_for(int y) {
    std::unique_lock<std::mutex> g(lock);
    ready.wait(g, [&] { return done[static_cast<size_t>(y)] != 0; });
  }
};

}  // namespace

void draw_spider(int16_t cx, int16_t cy, float r, float d, int16_t w) {
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  if (w <= 0 || h <= 0) return;
  const double q = 1.0 / static_cast<double>(r);
  const float L = static_cast<float>(std::log(static_cast<double>(d)));
  const size_t width = static_cast<size_t>(w);
  uint8_t* rows = static_cast<uint8_t*>(must_alloc(width * static_cast<size_t>(h)));

  row_pool pool(h);
  auto work = [&] {
    while (!pool.stop.load(std::memory_order_relaxed)) {
      int y = pool.next.fetch_add(1);
      if (y >= h) break;
      spider_row(static_cast<int16_t>(y), cx, cy, q, L, w, rows + static_cast<size_t>(y) * width);
      pool.finished(y);
    }
  };
  unsigned count = std::thread::hardware_concurrency();
  if (count == 0) count = 1;
  if (count > static_cast<unsigned>(h)) count = static_cast<unsigned>(h);
  std::vector<std::thread> workers;
  workers.reserve(count);
  for (unsigned k = 0; k < count; ++k) workers.emplace_back(work);

  auto join = [&] {
    pool.stop = true;
    for (std::thread& t : workers) t.join();
  };

  for (int16_t y = 0; y < h; ++y) {
    pool.wait_for(y);
    if (kbhit()) {
      join();
      std::exit(1);
    }
    const uint8_t* row = rows + static_cast<size_t>(y) * width;
    for (int16_t x = 0; x < w; ++x) putpixel(x, y, row[x]);
  }
  join();
  std::free(rows);
}
