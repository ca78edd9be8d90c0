#pragma once
#include <cstdint>

// Eight directions 45 degrees apart: direction d steps by row and col.
struct compass_step {
  int16_t row;
  int16_t col;
};

constexpr compass_step compass[8] = {
    {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1},
};
