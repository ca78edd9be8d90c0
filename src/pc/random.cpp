/*
 * Steps one 32-bit state shared by the whole program, so each draw shifts what later callers get.
 */
#include "pc/random.h"

#include <ctime>

namespace {
uint32_t state = 1;
bool fixed = false;
uint32_t fixed_seed = 0;
uint32_t last_seed = 1;
}  // namespace

void random_seed(uint32_t seed) {
  state = seed;
  last_seed = seed;
}

uint32_t random_seed_used() { return last_seed; }

// Leaves the running state alone until random_seed_from_clock is called.
void random_fix_seed(bool on, uint32_t seed) {
  fixed = on;
  fixed_seed = seed;
}

void random_seed_from_clock() {
  if (fixed)
    random_seed(fixed_seed);
  else
    random_seed(static_cast<uint32_t>(std::time(nullptr)) & 0xFFFFu);
}

int16_t random_raw() {
  state = state * 1103515245u + 12345u;
  return static_cast<int16_t>((state >> 16) & 0x7FFFu);
}
