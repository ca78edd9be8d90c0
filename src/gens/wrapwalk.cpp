/*
 * Random walks that leave position alone unless random_below(odds) draws 0, then add a step and
 * bring the sum back into range by whole spans. init() has to come before the first move, as a
 * span still 0 would keep wrapped() looping on a sum out of range.
 */
#include "gens/gens.h"
#include "pc/random.h"

namespace {
// Never finishes for span <= 0; callers keep lo <= hi.
int16_t wrapped(int32_t p, int16_t lo, int16_t hi, int16_t span) {
  while (p < lo) p += span;
  while (p > hi) p -= span;
  return static_cast<int16_t>(p);
}
}  // namespace

void wrapwalk::init(int16_t lo_, int16_t hi_, gen* inner_, int16_t odds_) {
  lo = lo_;
  hi = hi_;
  inner = inner_;
  odds = odds_;
  span = static_cast<int16_t>(hi - lo + 1);
}

int16_t wrapwalk::next() {
  if (random_below(odds) != 0) return position;
  // In 0..9 the span is 10, so 8 plus a step of 5 gives 13, then 3.
  position = wrapped(position + inner->next(), lo, hi, span);
  return position;
}

void wrapjitter::init(int16_t lo_, int16_t hi_, int16_t odds_) {
  lo = lo_;
  hi = hi_;
  odds = odds_;
  span = static_cast<int16_t>(hi - lo + 1);
}

int16_t wrapjitter::next() {
  if (random_below(odds) != 0) return position;
  const int32_t step = (random_raw() & 1) ? 1 : -1;
  position = wrapped(position + step, lo, hi, span);
  return position;
}
