/*
 * Produces a screen from its cache file when there is one; otherwise works out the layout, draws
 * the pattern and passes it to the cache.
 */
#include "screens/draw_screen.h"

#include <cmath>
#include <string>

#include "cache/cache.h"
#include "screens/spider.h"
#include "screens/vortex.h"

screen_layout screen_layout_of(int16_t w, int16_t type) {
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  int16_t cx = static_cast<int16_t>(w / 2);
  int16_t cy = static_cast<int16_t>(h / 2);
  // r before any offset is applied.
  const int32_t squares = static_cast<int32_t>(cx) * cx + static_cast<int32_t>(cy) * cy;
  const float r = static_cast<float>(std::sqrt(static_cast<double>(squares)));
  // Only the centre moves. For w = 640 the middle is (320, 240) and r is 400; type 0 shifts the
  // centre to (378, 270) with r unchanged.
  if (type == 0) {
    cx = static_cast<int16_t>(cx + w / 11);
    cy = static_cast<int16_t>(cy + h / 16);
  }
  return {cx, cy, r};
}

screen_source draw_screen(int16_t w, int16_t type, bool save_required) {
  const std::string path = cache_name(type, w);
  if (cache_exists(path)) {
    load_screen(path, w);
    return screen_source::loaded;
  }

  const screen_layout at = screen_layout_of(w, type);
  switch (type) {
    // Both vortex types draw alike; their layouts alone differ.
    case 0:
    case 1: draw_vortex(at.cx, at.cy, at.r, 0.5f, 128, ring_step()); break;
    case 2: draw_spider(at.cx, at.cy, at.r, 0.5f, w); break;
    default: break;
  }
  return cache_screen(path, w, save_required) ? screen_source::saved : screen_source::not_saved;
}
