#pragma once
#include <cstdint>

// The program's one random source: the ISO C example generator, so that a
// seed gives the same animation on every machine. Values are 15-bit.

void random_seed(uint32_t seed);

// With on, the seed random_seed_from_clock takes from now on instead of the
// clock's (--seed); without, the clock's again.
void random_fix_seed(bool on, uint32_t seed);

// Seeds with random_seed_used().
void random_seed_from_clock();

// The seed random_seed_from_clock gives: the fixed one when there is one,
// else one taken once per process from the clock's nanoseconds mixed with
// the process id, so that programs started in the same second differ. A
// run given it as --seed replays the run.
uint32_t random_seed_used();

// The generator's next value, 0..32767.
int16_t random_raw();

// One draw below n: random_raw() * n / 32768 in 32-bit arithmetic, truncated;
// 0..n-1 for 1 <= n <= 32768. Always consumes exactly one value.
inline int16_t random_below(int32_t n) {
  return static_cast<int16_t>(static_cast<int32_t>(random_raw()) * n / 32768);
}
