/*
 * Counts calls down and, once below 0, adds the increment and wraps by whole spans.
 */
#include "gens/gens.h"

void cyclegen::init(int16_t lo_, int16_t hi_, int16_t increment_, int16_t period_) {
  lo = lo_;
  hi = hi_;
  increment = increment_;
  period = period_;
  span = static_cast<int16_t>(hi - lo + 1);
}

int16_t cyclegen::next() {
  if (--counter >= 0) return position;
  // Period 3 stores 2: two calls repeat the position, the third moves.
  counter = static_cast<int16_t>(period - 1);
  int32_t p = position + increment;
  while (p < lo) p += span;
  while (p > hi) p -= span;
  position = static_cast<int16_t>(p);
  return position;
}
