#pragma once
#include <cstdint>

// Drawing on an indexed picture, clipped to it.
struct canvas {
  uint8_t* pixels;  // width * height, row 0 first
  int width;
  int height;
};

// The line from (x0, y0) to (x1, y1), both ends included: one pixel per
// step along the longer axis, the other coordinate rounded to nearest
// (halves upward). The same pixels whichever end comes first.
void draw_line(canvas c, int x0, int y0, int x1, int y1, uint8_t colour);

// The polygon of n points (x0, y0, x1, y1, ...): every pixel centre strictly
// or exactly inside it (even-odd rule) in the fill colour, then its closed
// outline of lines in the outline colour. Exact integer arithmetic, no
// allocation for n <= 64.
void fill_polygon(canvas c, int n, const int* points, uint8_t fill, uint8_t outline);
