#pragma once
#include <cstdint>

// The program's single-precision 2π: 6.2831850 (bits 0x40C90FDA), one unit
// in the last place below the float nearest to 2π.
float two_pi();

// The vortex ring step, π/160: -(2π)(-2) / (256 (0.5 - (-2))) evaluated in
// extended precision from two_pi() and stored in single precision.
float ring_step();

// Draws the disc of radius r around (cx, cy) as rings of n cells along two
// families of logarithmic spirals (growth d, ring step e), from the outside
// in. after_ring, when given, is called after each drawn ring with its
// number t (the first drawn ring is 3).
void draw_vortex(int16_t cx, int16_t cy, float r, float d, int16_t n, float e,
                 void (*after_ring)(int16_t t) = nullptr);

// One cell: filled and outlined in the colour; a cell whose second and
// fourth corners coincide also sets the pixel at its first corner.
void fill_quad(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
               int16_t y4, int16_t colour);
