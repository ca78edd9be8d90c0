#pragma once
// Small helpers for checking the palettes the effects write.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "blocks/cblock.h"
#include "palette/huetable.h"
#include "pc/random.h"

struct rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const rgb& o) const { return !(*this == o); }
  int sum() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& os, const rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A palette as 16x16 colours, for building expected pictures by hand.
struct picture {
  rgb cell[16][16];
  rgb& at(int r, int c) { return cell[r & 15][c & 15]; }
  const rgb& at(int r, int c) const { return cell[r & 15][c & 15]; }
};

inline rgb colour_at(const cblock& p, int r, int c) {
  int i = 16 * (r & 15) + (c & 15);
  return {p.red.cells[i], p.green.cells[i], p.blue.cells[i]};
}

inline picture picture_of(const cblock& p) {
  picture out;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) out.cell[r][c] = colour_at(p, r, c);
  return out;
}

inline rgb hue_entry(int i) {
  int16_t r, g, b;
  hues.entry(static_cast<int16_t>(i & 255), r, g, b);
  return {r, g, b};
}

inline rgb hls(int h, int s, int l) {
  int16_t r, g, b;
  hls_to_rgb(static_cast<int16_t>(h), static_cast<int16_t>(s), static_cast<int16_t>(l), r, g, b);
  return {r, g, b};
}

// Every entry of a noisy palette: levels 0..63 from the random source.
inline void fill_noise(cblock& p, uint32_t seed) {
  random_seed(seed);
  p.randomize();
}

// Expects the palette to equal the picture, naming the first cell that
// differs.
inline ::testing::AssertionResult same(const picture& want, const cblock& got) {
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      if (colour_at(got, r, c) != want.cell[r][c])
        return ::testing::AssertionFailure()
               << "cell (" << r << ", " << c << ") is " << colour_at(got, r, c) << ", expected "
               << want.cell[r][c];
  return ::testing::AssertionSuccess();
}

inline bool all_black(const cblock& p) {
  for (int i = 0; i < 256; ++i)
    if (p.red.cells[i] || p.green.cells[i] || p.blue.cells[i]) return false;
  return true;
}

// The hue table as run_animation builds it.
struct built_hues {
  built_hues() { hues.build(255, 127); }
};
