#include "effects/counterspin.h"

void counterspin::init() {
  mask.fill(0);
  mask.rect(0, 8, 15, 15, 63);
  canvas_a.randomize();
  canvas_b.randomize();
  shift.init(0, 15, -1, 1);
}

void counterspin::step(cblock& out) {
  int16_t v = shift.next();
  canvas_a.sparkle(2);
  canvas_b.sparkle(2);
  view_a.scroll(canvas_a, 0, v);
  view_b.scroll(canvas_b, 0, static_cast<int16_t>(15 - v));
  // The blend divides by 64, so every shown level is one below its canvas
  // level (0 stays 0).
  out.blend(view_a, view_b, mask);
}
