#pragma once
#include <cstdint>

#include "blocks/cblock.h"
#include "blocks/mblock.h"

// Small block builders for the tests.

inline mblock uniform(int level, int16_t wrap = 0) {
  mblock b;
  b.fill(static_cast<int16_t>(level));
  b.set_wrap(wrap);
  return b;
}

// A block whose cell i is f(i).
template <typename F>
mblock block_of(F f) {
  mblock b;
  for (int i = 0; i < 256; ++i) b.cells[i] = static_cast<uint8_t>(f(i));
  return b;
}

// A pseudo-random block of levels, independent of the random source.
inline mblock scrambled(unsigned salt) {
  return block_of([salt](int i) { return (i * 37u + salt * 101u + (i >> 3) * 11u) % 64u; });
}

inline cblock palette_of(const mblock& r, const mblock& g, const mblock& b) {
  cblock c;
  c.red = r;
  c.green = g;
  c.blue = b;
  return c;
}

inline bool same_cells(const mblock& a, const mblock& b) {
  for (int i = 0; i < 256; ++i)
    if (a.cells[i] != b.cells[i]) return false;
  return true;
}
