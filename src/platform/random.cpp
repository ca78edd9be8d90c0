/*
 * Linear congruential generator on one shared state: equal seeds repeat the same sequence.
 */
#include "platform/random.h"

#include <ctime>

#include "platform/options.h"

namespace {
uint32_t state = 1;
}

void random_seed(uint32_t seed) { state = seed; }

void random_seed_from_clock() {
  if (options.seed_set)
    random_seed(options.seed);
  else
    random_seed(static_cast<uint32_t>(std::time(nullptr)) & 0xFFFFu);
}

int16_t random_raw() {
  state = state * 1103515245u + 12345u;
  // Bits 16 to 30, giving 0 to 32767.
  return static_cast<int16_t>((state >> 16) & 0x7FFFu);
}
