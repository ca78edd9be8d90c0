/*
 * Both walks hold position unless random_below(odds) draws 0, then add a step in 32 bits and clamp
 * it, so the sum cannot overflow before the cut.
 */
#include "gens/gens.h"
#include "pc/random.h"

namespace {
int16_t clamped(int32_t p, int16_t lo, int16_t hi) {
  if (p < lo) return lo;
  if (p > hi) return hi;
  return static_cast<int16_t>(p);
}
}  // namespace

void clampwalk::init(int16_t lo_, int16_t hi_, gen* inner_, int16_t odds_) {
  lo = lo_;
  hi = hi_;
  inner = inner_;
  odds = odds_;
}

int16_t clampwalk::next() {
  if (random_below(odds) != 0) return position;
  // inner advances only on a move: with hi 10, position 9 and a step of 4 give 10.
  position = clamped(position + inner->next(), lo, hi);
  return position;
}

void clampjitter::init(int16_t lo_, int16_t hi_, int16_t odds_) {
  lo = lo_;
  hi = hi_;
  odds = odds_;
}

int16_t clampjitter::next() {
  if (random_below(odds) != 0) return position;
  const int32_t step = (random_raw() & 1) ? 1 : -1;
  position = clamped(position + step, lo, hi);
  return position;
}
