/*
 * Stamps spots into a lasting canvas and smears them there, so each pass works on the last one's
 * result.
 */
#include "effects/spotsmear.h"

#include "pc/random.h"

void spotsmear::init() {
  canvas.fill(0, 0, 0);
  canvas.set_wrap(0);
  shift.init(0, 15, -1, 2);
  countdown = 0;
  for (int16_t& w : weights) w = 1;
}

void spotsmear::step(cblock& out) {
  if (--countdown < 0) {
    countdown = 2;
    live.stamp(canvas);
    canvas.convolve(weights);
  }
  out.scroll(canvas, 0, shift.next());
  // Comes after the pass, so a flipped weight first counts at the next one.
  if (random_below(50) == 0) weights[random_below(9)] ^= 1;
  live.deaths(100);
  live.birth(64, 128);
}
