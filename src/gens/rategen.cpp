/*
 * Slows inner down or runs it ahead, by the sign of n given to init().
 */
#include "gens/gens.h"

void rategen::init(gen* inner_, int16_t n) {
  inner = inner_;
  counter = 0;
  if (n > 0) {
    slow = 1;
    rate = n;
  } else {
    slow = 0;
    // 0 gives rate 0, yet next() still calls inner once; -3 gives three calls, the last returned.
    rate = static_cast<int16_t>(-n);
  }
}

int16_t rategen::next() {
  if (slow) {
    // counter starts at 0, so the first call fetches.
    if (--counter > 0) return last;
    counter = rate;
    last = inner->next();
    return last;
  }
  int16_t v = inner->next();
  for (int k = 1; k < rate; ++k) v = inner->next();
  return v;
}
