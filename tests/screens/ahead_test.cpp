#include "screens/ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Every item is done exactly once and is complete when wait_for returns,
// with any number of workers, none included (then the caller does them).
TEST(ahead, each_item_once_and_ready_in_order) {
  for (unsigned threads : {0u, 1u, 3u, 16u}) {
    const int count = 200;
    std::vector<int> value(count, 0);
    std::vector<std::atomic<int>> runs(count);
    for (auto& r : runs) r = 0;
    {
      ahead items(count, threads, [&](int k) {
        value[static_cast<size_t>(k)] = k * k;
        ++runs[static_cast<size_t>(k)];
      });
      for (int k = 0; k < count; ++k) {
        items.wait_for(k);
        ASSERT_EQ(value[static_cast<size_t>(k)], k * k) << threads << " threads";
      }
    }
    for (int k = 0; k < count; ++k) EXPECT_EQ(runs[static_cast<size_t>(k)].load(), 1) << k;
  }
}

TEST(ahead, finish_stops_early) {
  std::atomic<int> done{0};
  ahead items(100000, 2, [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++done;
  });
  items.wait_for(10);
  items.finish();
  const int seen = done.load();
  EXPECT_GE(seen, 11);
  EXPECT_LT(seen, 1000);
  items.finish();  // a second time does nothing
  EXPECT_EQ(done.load(), seen);
}

TEST(ahead, worker_count_limits) {
  EXPECT_EQ(worker_count(1, 64), 1u);
  EXPECT_LE(worker_count(1000, 4), 4u);
  EXPECT_GE(worker_count(1000, 4, 1000), 1u);
}

}  // namespace
