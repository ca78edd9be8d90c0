#pragma once
#include <cstdint>
#include <vector>

#include "pc/random.h"

// The random source's values for a seed, read ahead and then replayed: the
// source is seeded again, so the code under test draws exactly these values.
struct draws {
  std::vector<int16_t> raw;

  explicit draws(uint32_t seed, int n = 4096) {
    random_seed(seed);
    for (int k = 0; k < n; ++k) raw.push_back(random_raw());
    random_seed(seed);
  }

  // R(n) as the k-th draw gives it, exact for n beyond 32768 as well.
  int32_t below(size_t k, int32_t n) const { return static_cast<int32_t>(raw[k]) * n / 32768; }

  // True when exactly n values have been taken since the seeding: the next
  // few values of the source are raw[n], raw[n + 1], ... Consumes them.
  bool used(size_t n) const {
    for (size_t k = n; k < n + 4; ++k)
      if (random_raw() != raw[k]) return false;
    return true;
  }
};
