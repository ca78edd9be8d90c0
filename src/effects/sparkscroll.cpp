/*
 * Leaves the picture in place and moves only the view's offset, so old sparkles travel together.
 */
#include "effects/sparkscroll.h"

void sparkscroll::setup(int16_t increment) {
  canvas.fill(31, 31, 31);
  canvas.set_wrap(0);
  shift.init(0, 15, increment, 1);
}

void sparkscroll::show(cblock& out, bool along_rows) {
  canvas.sparkle(2);
  int16_t v = shift.next();
  if (along_rows)
    out.scroll(canvas, v, 0);
  else
    out.scroll(canvas, 0, v);
}
