#pragma once
#include <cstdint>

#include "blocks/cblock.h"

// The live coloured spots of the spot effects (slots 6, 13, 14), in birth
// order. Each spot is stamped as a 2x2 group of cells.
struct spots {
  static constexpr int16_t most = 10;  // the largest capacity of any effect

  int16_t spot_row[most] = {};
  int16_t spot_col[most] = {};
  int16_t spot_red[most] = {};
  int16_t spot_green[most] = {};
  int16_t spot_blue[most] = {};
  int16_t spot_count = 0;
  int16_t capacity;

  explicit spots(int16_t capacity) : capacity(capacity) {}

  // Each live spot into cells (r, c), (r, c-1), (r-1, c), (r-1, c-1),
  // wrapping across row 0 and column 0.
  void stamp(cblock& canvas) const;
  // For each index while below the count: with chance 1 in odds a random
  // live spot dies.
  void deaths(int16_t odds);
  // Below capacity, with chance 1 in 20: a new spot at a random cell, of a
  // random hue at full saturation and lightness base + R(range).
  void birth(int16_t light_base, int16_t light_range);
};
