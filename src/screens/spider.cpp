#include "screens/spider.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "pc/bgi.h"
#include "pc/fatal.h"
#include "pc/keyboard.h"
#include "screens/ahead.h"

void draw_spider(int16_t cx, int16_t cy, float r, float d, int16_t w) {
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  if (w <= 0 || h <= 0) return;
  const double q = 1.0 / static_cast<double>(r);
  const float L = static_cast<float>(std::log(static_cast<double>(d)));
  // Each row as a one-row image (4-byte header, then the pixels), so that
  // it goes onto the screen in one piece: the same pixels as putpixel
  // would set, at a fraction of the cost.
  const size_t width = static_cast<size_t>(w);
  const size_t row_bytes = width + 4;
  uint8_t* rows = static_cast<uint8_t*>(must_alloc(row_bytes * static_cast<size_t>(h)));
  uint8_t header[4];
  {
    uint8_t* first = rows;
    getimage(0, 0, w - 1, 0, first);
    std::memcpy(header, first, sizeof header);
  }

  // Rows are computed ahead on the other cores; this thread tests the
  // keyboard before each row and puts it on the screen.
  ahead rows_ahead(h, worker_count(h, 64, 1), [&](int y) {
    uint8_t* row = rows + static_cast<size_t>(y) * row_bytes;
    std::memcpy(row, header, sizeof header);
    spider_row(static_cast<int16_t>(y), cx, cy, q, L, w, row + 4);
  });
  for (int16_t y = 0; y < h; ++y) {
    rows_ahead.wait_for(y);
    if (kbhit()) {
      rows_ahead.finish();
      std::exit(1);
    }
    putimage(0, y, rows + static_cast<size_t>(y) * row_bytes, 0);
  }
  rows_ahead.finish();
  std::free(rows);
}
