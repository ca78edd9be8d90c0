#pragma once
#include <cstdint>

// The drawing layer of the starfield: a 320x200 picture of palette indices
// kept in an off-screen buffer, drawn into with clipped pixels, lines and
// 30-sided rings, softened by a neighbour-averaging pass and copied to the
// display once a frame. Where the old unit took a memory segment, these
// take a pointer to the first byte of the 320x200 picture.

constexpr int screen_width = 320;
constexpr int screen_height = 200;
constexpr int picture_bytes = screen_width * screen_height;  // 64000
constexpr int buffer_bytes = 65535;                          // bytes from picture_bytes on stay 0

// The off-screen buffer: allocated by open_graphics, released by
// close_graphics, null outside them.
extern uint8_t* buffer;

// Opens the 320x200 display (shown at 4:3) and allocates the buffer with
// its bytes from 64000 on set to 0. False, with nothing allocated, when no
// display can be opened (display_error() says why).
bool open_graphics();
void close_graphics();

// Writes 64000 zero bytes from picture.
void clear_buffer(uint8_t* picture);

// Copies bytes 0..63999 of the buffer to the display picture, then waits
// for the next tick of the retrace clock, which shows it.
void show_buffer(uint8_t* display);

// Sets one palette entry from three levels; the display keeps the low
// six bits of each.
void set_colour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// Sets pixel (x, y) when it lies on the picture; otherwise does nothing.
void plot(int16_t x, int16_t y, uint8_t colour, uint8_t* picture);

// The line from (x1, y1) to (x2, y2), both ends included; its points in
// column 0 or row 0 are left out.
void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* picture);

// The circle of radius r around (cx, cy) as a polygon of 30 sides.
void draw_ring(int16_t cx, int16_t cy, int16_t r, uint8_t colour, uint8_t* picture);

// One in-place averaging pass over rows 1..199 of a 65535-byte buffer: each
// pixel in memory order becomes ((L + R + U + D) / 4 + P) / 2, where L and U
// have already been replaced in this pass.
void smooth(uint8_t* buffer);
