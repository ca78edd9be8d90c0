#pragma once
#include <cstdint>

// Draws the w x 3w/4 spider web around (cx, cy): each pixel carried through
// a polar warp (outer radius r, twist base d), its colour index taken from
// the warped point's place in a 16x16 unit grid. A key waiting before a
// row is put on the screen ends the program with status 1, nothing saved.
void draw_spider(int16_t cx, int16_t cy, float r, float d, int16_t w);

// The colour indices of row y (w of them), with q = 1 / r in double
// precision and L = ln(d) in single. Rows are independent of each other.
void spider_row(int16_t y, int16_t cx, int16_t cy, double q, float L, int16_t w, uint8_t* out);
