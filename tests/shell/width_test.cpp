// The width a screensaver run draws at without -r: never scaled down.
#include "shell/width.h"

#include <gtest/gtest.h>

namespace {

// Unfilled, a width needs three quarters of itself in window height: 1280x959 misses the 960 rows
// that 1280 asks for and drops to 1024. Filled, 600x1000 gets 1280 instead of 640. An unfilled 0x0
// still gets 640.
TEST(saver_width, is_the_largest_the_window_shows_at_its_size) {
  const struct {
    int w, h;
    bool fill;
    int16_t want;
  } cases[] = {
      {1920, 1080, false, 1280}, {1920, 1080, true, 1280},  {1366, 768, false, 1024},
      {1024, 768, false, 1024},  {1023, 768, false, 800},   {1280, 959, false, 1024},
      {1280, 960, false, 1280},  {800, 600, false, 800},    {640, 480, false, 640},
      {320, 200, false, 640},    {600, 1000, false, 640},   {600, 1000, true, 1280},
      {1080, 1920, false, 1024}, {3840, 2160, false, 1280}, {0, 0, false, 640},
  };
  for (const auto& c : cases)
    EXPECT_EQ(saver_width(c.w, c.h, c.fill), c.want)
        << c.w << "x" << c.h << (c.fill ? " filled" : "");
}

}  // namespace
