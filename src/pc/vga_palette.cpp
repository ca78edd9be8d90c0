#include "pc/vga_palette.h"

namespace {

const uint8_t ega[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// The five levels of each wheel, lowest first: per brightness (63, 28, 16),
// high, medium and low saturation.
const uint8_t wheel_levels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};

// One hue wheel in steps of level index 0..4: blue, rising red to magenta,
// falling blue to red, rising green to yellow, falling red to green, rising
// blue to cyan, falling green back toward blue.
void wheel(const uint8_t* l, uint8_t* out) {
  int r = 0, g = 0, b = 4;
  // Which channel moves in each of the six legs of four steps, and which way.
  const int moves[6][2] = {{0, +1}, {2, -1}, {1, +1}, {0, -1}, {2, +1}, {1, -1}};
  int k = 0;
  for (const auto& m : moves) {
    for (int s = 0; s < 4; ++s, ++k) {
      out[3 * k] = l[r];
      out[3 * k + 1] = l[g];
      out[3 * k + 2] = l[b];
      int* c = m[0] == 0 ? &r : m[0] == 1 ? &g : &b;
      *c += m[1];
    }
  }
}

}  // namespace

void vga_default_palette(uint8_t* levels) {
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) levels[3 * i + c] = ega[i][c];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) levels[3 * (16 + i) + c] = greys[i];
  for (int w = 0; w < 9; ++w) wheel(wheel_levels[w], levels + 3 * (32 + 24 * w));
  for (int i = 248; i < 256; ++i)
    for (int c = 0; c < 3; ++c) levels[3 * i + c] = 0;
}
