/*
 * Redraws the whole pattern on black each step, so only the four generators carry anything from
 * one frame to the next. The line groups share one hue base at fixed distances, which keeps their
 * colours related as it drifts.
 */
#include "effects/crosshatch.h"

#include "palette/huetable.h"

namespace {
struct colour {
  int16_t r, g, b;
};

// Wraps the index round the table: base 200 plus 160 is 360, which reads entry 104.
colour hue(int16_t i) {
  colour c;
  hues.entry(i % 256, c.r, c.g, c.b);
  return c;
}
}  // namespace

void crosshatch::init() {
  diagonal.init(0, 15, -1, 1, 40);
  steep.init(0, 15, -1, 1, 40);
  cross.init(0, 15, -1, 1, 40);
  hue_walk.init(0, 255, -2, 2, 20);
}

void crosshatch::step(cblock& out) {
  int16_t b = hue_walk.next();
  out.fill(0, 0, 0);
  int16_t s = steep.next();
  int16_t d = diagonal.next();
  int16_t x = cross.next();

  colour c = hue(b + 160);
  out.slant_rows(-2, s, c.r, c.g, c.b);
  c = hue(b + 96);
  out.slant_rows(2, s, c.r, c.g, c.b);
  c = hue(b + 160);
  out.slant_cols(-2, s, c.r, c.g, c.b);
  c = hue(b + 96);
  out.slant_cols(2, s, c.r, c.g, c.b);
  c = hue(b + 64);
  out.slant_rows(-1, d, c.r, c.g, c.b);
  out.slant_rows(1, d, c.r, c.g, c.b);
  c = hue(b);
  out.hline(0, 15, x, c.r, c.g, c.b);
  out.vline(x, 0, 15, c.r, c.g, c.b);
}
