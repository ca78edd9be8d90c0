/*
 * Each point is drawn into its trail canvas shifted by the same offset the view is then scrolled
 * by. The two cancel for the fresh point, which appears at its walk position, while older cells
 * stream away as the offset moves.
 */
#include "effects/triad.h"

#include <initializer_list>

#include "palette/hls.h"

void triad::init() {
  for (cblock* t : {&trail_a, &trail_b, &trail_c}) {
    t->set_wrap(0);
    t->fill(0, 0, 0);
  }
  // Velocity ranges: the first point's row never rises, the second's never
  // falls.
  static constexpr int16_t velocity[6][2] = {{-1, 0}, {-1, 1}, {0, 1}, {-1, 1}, {-1, 1}, {-1, 1}};
  for (int i = 0; i < 6; ++i) walk[i].init(0, 15, velocity[i][0], velocity[i][1], 20);
  sweep.init(0, 15, 1, 1);
  pace.init(&sweep, 2);
  hue_walk.init(0, 255, -2, 2, 5);
  countdown = 0;
}

void triad::step(cblock& out) {
  int16_t p = pace.next();
  // Runs opposite to p: as p climbs from 0 to 15, q falls from 15 to 0.
  int16_t q = static_cast<int16_t>(15 - p);

  if (--countdown < 0) {
    trail_a.approach(0, 0, 0, 1);
    trail_b.approach(0, 0, 0, 1);
    trail_c.approach(0, 0, 0, 1);
    // Skips the next frame, so trails fade every second one.
    countdown = 1;
  }

  int16_t h = hue_walk.next();
  int16_t red, green, blue, r, c;

  hls_to_rgb((h + 171) % 256, 180, 150, red, green, blue);
  c = walk[1].next();
  // Row 10 with p at 9 is stored in row 3, and the scroll by p brings it back to 10.
  r = (walk[0].next() + p) % 16;
  trail_a.set(r, c, red, green, blue);

  hls_to_rgb((h + 85) % 256, 180, 150, red, green, blue);
  c = walk[3].next();
  r = (walk[2].next() + q) % 16;
  trail_b.set(r, c, red, green, blue);

  hls_to_rgb(h, 255, 127, red, green, blue);
  c = (walk[5].next() + q) % 16;
  r = walk[4].next();
  trail_c.set(r, c, red, green, blue);

  out.scroll(trail_a, p, 0);
  scratch.scroll(trail_b, q, 0);
  out.brighter(out, scratch);
  // Must come before the third trail is merged, or that would be tiled too.
  out.mosaic(out, 1);
  scratch.scroll(trail_c, 0, q);
  out.brighter(out, scratch);
}
