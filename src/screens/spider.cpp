#include "screens/spider.h"

#include <cmath>
#include <cstdlib>

#include "platform/bgi.h"
#include "platform/keyboard.h"
#include "screens/ahead.h"
#include "shell/fatal.h"

void draw_spider(int16_t cx, int16_t cy, float r, float d, int16_t w) {
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  if (w <= 0 || h <= 0) return;
  const double q = 1.0 / static_cast<double>(r);
  const float L = static_cast<float>(std::log(static_cast<double>(d)));
  const size_t width = static_cast<size_t>(w);
  uint8_t* rows = static_cast<uint8_t*>(must_alloc(width * static_cast<size_t>(h)));

  // Rows are computed ahead on every core; this thread tests the keyboard
  // before each row and puts it on the screen.
  ahead rows_ahead(h, worker_count(h, 64), [&](int y) {
    spider_row(static_cast<int16_t>(y), cx, cy, q, L, w, rows + static_cast<size_t>(y) * width);
  });
  for (int16_t y = 0; y < h; ++y) {
    rows_ahead.wait_for(y);
    if (kbhit()) {
      rows_ahead.finish();
      std::exit(1);
    }
    const uint8_t* row = rows + static_cast<size_t>(y) * width;
    for (int16_t x = 0; x < w; ++x) putpixel(x, y, row[x]);
  }
  rows_ahead.finish();
  std::free(rows);
}
