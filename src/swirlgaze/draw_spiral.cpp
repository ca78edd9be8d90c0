#include <cmath>

#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/retrace_clock.h"
#include "screens/vortex.h"
#include "swirlgaze/spiral.h"

namespace {

// Computed before the entry runs, in double precision, stored as a float.
const float radius = static_cast<float>(std::sqrt(static_cast<double>(spiral_cx) * spiral_cx +
                                                  static_cast<double>(spiral_cy) * spiral_cy));

constexpr float growth = 0.5f;
constexpr int last_ring = 674;  // with these values
constexpr int drawing_seconds = 5;

struct pacing {
  double step;  // ring step times growth: ring t has radius r exp(-t step)
  long ticks_total;
  long ticks_waited;  // -1: no more waiting
};
pacing progress;

// Share of the disc's area covered once ring t is drawn (its inner corners
// lie on ring t - 1; the first drawn ring's outer ones on ring 0).
double covered(int t) { return 1.0 - std::exp(-2.0 * (t - 1) * progress.step); }

// After each ring: wait for as many ticks of the retrace clock as the area
// drawn so far is due, as when filling the cells took the time, and which
// also shows the picture as it grows. The instructions in the middle stay
// readable for most of the drawing. A key (or the window closing, or
// SIGTERM) ends the waiting at the next tick: the rest is drawn at once,
// and the key is left waiting, so the program ends right after the drawing
// as it would have without the pace.
void pace(int16_t t) {
  long due = std::lround(progress.ticks_total * covered(t) / covered(last_ring));
  if (due > progress.ticks_total) due = progress.ticks_total;
  while (progress.ticks_waited >= 0) {
    if (kbhit()) {
      progress.ticks_waited = -1;
      return;
    }
    if (progress.ticks_waited >= due) return;
    display_wait_retrace();
    ++progress.ticks_waited;
  }
}

}  // namespace

float spiral_radius() { return radius; }

void draw_spiral() {
  // Nothing is cached. Headless the drawing is done at once and no key is
  // looked at; in a window it is paced (above).
  const float e = ring_step();
  bool paced = display_paced() && clock_rate() > 0;
  progress = {static_cast<double>(e) * growth, static_cast<long>(drawing_seconds) * clock_rate(), 0};
  draw_vortex(spiral_cx, spiral_cy, radius, growth, 128, e, paced ? pace : nullptr);
}
