#include <cmath>

#include "platform/display.h"
#include "platform/options.h"
#include "screens/vortex.h"
#include "swirlgaze/spiral.h"

namespace {

// Computed before the entry runs, in double precision, stored as a float.
const float radius = static_cast<float>(
    std::sqrt(static_cast<double>(spiral_cx) * spiral_cx + static_cast<double>(spiral_cy) * spiral_cy));

// Rings 3..674 are drawn with these values; the progress below is paced
// by that count.
constexpr int first_drawn_ring = 3;
constexpr int drawn_rings = 672;
constexpr int drawing_seconds = 5;

struct pacing {
  long ticks_total;
  long ticks_waited;
};
pacing progress;

// After each ring: wait for as many retrace ticks as the rings drawn so far
// are due, which also shows the picture as it is.
void pace(int16_t t) {
  long rings = t - first_drawn_ring + 1;
  long due = rings * progress.ticks_total / drawn_rings;
  while (progress.ticks_waited < due) {
    display_wait_retrace();
    ++progress.ticks_waited;
  }
}

}  // namespace

float spiral_radius() { return radius; }

void draw_spiral() {
  // Nothing is cached, and no key is looked at while drawing.
  bool paced = !options.headless && options.fps > 0;
  progress = {static_cast<long>(drawing_seconds) * options.fps, 0};
  draw_vortex(spiral_cx, spiral_cy, radius, 0.5f, 128, ring_step(), paced ? pace : nullptr);
}
