#include "effects/spotdrift.h"

#include "effects/compass.h"

void spotdrift::init() {
  canvas.fill(0, 0, 0);
  canvas.set_wrap(0);
  shift.init(0, 15, -1, 2);
  countdown = 0;
  heading.init(0, 7, 50);
}

namespace {
// The convolve weight that reads along compass direction d.
int weight_index(int16_t d) { return compass[d].row + 3 * compass[d].col + 4; }
}  // namespace

void spotdrift::step(cblock& out) {
  // The pass uses the kernel of the step before it.
  if (--countdown < 0) {
    countdown = 2;
    live.stamp(canvas);
    canvas.convolve(weights);
  }
  out.scroll(canvas, 0, shift.next());

  // The centre and the two neighbours at d and d + 1: weights sum to 3.
  for (int16_t& w : weights) w = 0;
  weights[4] = 1;
  int16_t d = heading.next();
  weights[weight_index(d)] = 1;
  weights[weight_index((d + 1) % 8)] = 1;

  live.deaths(100);
  live.birth(64, 128);
}
