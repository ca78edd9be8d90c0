#pragma once
#include <cstdint>

// The picture: the vortex pattern on a 1024x768 screen around a point right
// of and below the middle, with a short instruction drawn first.

constexpr int16_t spiral_cx = 512 + 96;  // 608
constexpr int16_t spiral_cy = 384 + 48;  // 432

// Distance from the centre to the top-left corner, so the pattern covers
// the whole screen: 745.84717.
float spiral_radius();

// Enters the 1024x768 256-colour mode, or ends the program through fatal.
void start_graphics();

// The title with its version number and the three lines of instruction.
void show_instructions();

// Draws the spiral over the instructions. In a window the drawing is spread
// over about five seconds of the retrace clock, ring by ring from the
// outside in, so the instructions can be read while it comes in; headless
// it is drawn at once.
void draw_spiral();
