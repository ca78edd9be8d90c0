/*
 * Feeds two coloured squares into a lasting canvas and spreads them by random cell copies along a
 * slowly turning heading. The blur and the turning offset touch only the output, so the canvas
 * itself stays sharp.
 */
#include "effects/smudge.h"

#include "effects/compass.h"
#include "palette/hls.h"
#include "pc/random.h"

void smudge::init() {
  canvas.fill(31, 31, 31);
  canvas.set_wrap(0);
  hue_walk.init(0, 255, -1, 1, 30);
  hue_pace.init(&hue_walk, 1);
  heading.init(0, 7, 200);
  sweep.init(0, 15, -1, 1);
  pace.init(&sweep, 2);
  copies = 25;
}

void smudge::step(cblock& out) {
  const compass_step& toward = compass[heading.next()];
  // Copies work in place, so a later one can pick up an earlier one's result and carry a colour
  // several cells in a frame.
  for (int16_t n = 0; n < copies; ++n) {
    int16_t r = random_below(16);
    int16_t c = random_below(16);
    int16_t red, green, blue;
    canvas.get(r, c, red, green, blue);
    // With row 0, heading row -1 and jr 0 the target is 0 - 1 + 0 - 1 + 16 = 14.
    int16_t jc = random_below(3);
    int16_t jr = random_below(3);
    // The neighbour in the heading, wobbling by one either way (+16 keeps
    // the sum non-negative before the mod).
    canvas.set((r + toward.row + jr - 1 + 16) % 16, (c + toward.col + jc - 1 + 16) % 16, red, green,
               blue);
  }

  int16_t h = hue_pace.next();
  int16_t red, green, blue;
  hls_to_rgb(h, 120, 128, red, green, blue);
  canvas.rect(0, 0, 3, 3, red, green, blue);
  hls_to_rgb((h + 60) % 256, 120, 128, red, green, blue);
  canvas.rect(8, 8, 11, 11, red, green, blue);

  out.scroll(canvas, 0, pace.next());
  out.blur(0);
}
