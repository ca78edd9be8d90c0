#include "effects/spotblur.h"

void spotblur::init() {
  canvas.fill(0, 0, 0);
  canvas.set_wrap(0);
  sweep.init(0, 15, -1, 1);
  pace.init(&sweep, 2);
  countdown = 0;
}

void spotblur::step(cblock& out) {
  if (--countdown < 0) {
    countdown = 2;
    live.stamp(canvas);
    canvas.blur(0);
  }
  out.scroll(canvas, 0, pace.next());
  live.deaths(200);
  // Any lightness: spots run from black through full colour to white.
  live.birth(0, 256);
}
