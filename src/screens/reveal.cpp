#include "screens/reveal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "pc/display.h"
#include "screens/draw_screen.h"
#include "screens/vortex.h"

std::vector<uint16_t> drawing_order(int16_t w, int16_t type) {
  const int h = 3 * w / 4;
  std::vector<uint16_t> order(static_cast<size_t>(w) * h);
  const screen_layout at = screen_layout_of(w, type);
  if (type == 2) {
    for (int y = 0; y < h; ++y)
      std::fill_n(order.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                  static_cast<uint16_t>(static_cast<int64_t>(y) * 65536 / h));
    return order;
  }
  // Ring t has the radius r exp(-t e d), d = 0.5; the last one drawn is the
  // first of a radius of one pixel or less.
  const double last = std::log(at.r) / (ring_step() * 0.5);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double rho = std::hypot(x - at.cx, y - at.cy);
      double t = rho >= at.r ? 0 : rho <= 1 ? last : std::log(at.r / rho) / (ring_step() * 0.5);
      order[static_cast<size_t>(y) * w + x] =
          static_cast<uint16_t>(std::min(65535.0, 65536 * t / last));
    }
  }
  return order;
}

void reveal_screen(int16_t w, int16_t type) {
  if (!display_paced()) return;
  // The title stays readable a while before the picture reaches it.
  display_reveal(drawing_order(w, type).data(), 2000, 1500);
}
