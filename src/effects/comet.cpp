#include "effects/comet.h"

#include "palette/huetable.h"

namespace {
// View offset step for each heading.
constexpr int16_t row_step[4] = {0, 1, 0, -1};
constexpr int16_t col_step[4] = {1, 0, -1, 0};
}  // namespace

void comet::init() {
  canvas.set_wrap(0);
  canvas.fill(0, 0, 0);
  head_row.init(0, 15, -1, 1, 5);
  head_col.init(0, 15, -1, 1, 5);
  for (clampjitter& w : wobble) w.init(-8, 8, 10);
  heading.init(0, 3, 200);
  nudge.set_value(0);
  drift_row.init(0, 15, &nudge, 1);
  drift_col.init(0, 15, &nudge, 1);
  hue_walk.init(0, 255, -7, 7, 2);
  countdown = 0;
}

void comet::step(cblock& out) {
  int16_t x = head_row.next();
  int16_t y = head_col.next();
  int16_t w[4];
  for (int i = 0; i < 4; ++i) w[i] = wobble[i].next();
  int16_t d = heading.next();

  // The offset creeps on every second frame, the first included.
  if (--countdown < 0) {
    nudge.set_value(row_step[d]);
    offset_row = drift_row.next();
    nudge.set_value(col_step[d]);
    offset_col = drift_col.next();
    countdown = 1;
  }

  canvas.approach(0, 0, 0, 1);
  int16_t r, g, b;
  hues.entry(hue_walk.next(), r, g, b);
  // Drawn at the offset so that the view shows it at (x, y).
  canvas.set((x + offset_row) % 16, (y + offset_col) % 16, r, g, b);
  canvas.set((x + w[0] + 16) % 16, (y + w[1] + 16) % 16, 40, 40, 63);
  canvas.set((x + w[2] + 16) % 16, (y + w[3] + 16) % 16, 40, 63, 40);
  out.scroll(canvas, offset_row, offset_col);
}
