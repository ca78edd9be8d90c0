#pragma once
#include <cstdint>

// The program's one random source: the ISO C example generator, so that a
// seed gives the same animation on every machine. Values are 15-bit.

void random_seed(uint32_t seed);

// With on, the seed random_seed_from_clock takes from now on instead of the
// clock's (--seed); without, the clock's again.
void random_fix_seed(bool on, uint32_t seed);

// Seeds from the fixed seed when there is one, otherwise from the low 16
// bits of the calendar time.
void random_seed_from_clock();

// The seed given last (by random_seed or from the clock): the one to run
// again with.
uint32_t random_seed_used();

// The generator's next value, 0..32767.
int16_t random_raw();

// One draw below n: random_raw() * n / 32768 in 32-bit arithmetic, truncated;
// 0..n-1 for 1 <= n <= 32768. Always consumes exactly one value.
inline int16_t random_below(int32_t n) {
  return static_cast<int16_t>(static_cast<int32_t>(random_raw()) * n / 32768);
}
