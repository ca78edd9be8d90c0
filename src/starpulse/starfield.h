#pragma once
#include <cstdint>

#include "starpulse/projection.h"

// The starfield: a hundred stars flying toward the viewer and two rings
// around the centre that pulse in opposite senses, drawn every frame over
// the last one and softened twice.

struct star {
  int16_t x;  // across, 0..319 when placed
  int16_t y;  // depth, 100..1099 when placed, falling by 5 a frame
  int16_t z;  // height, 0..199 when placed
};

constexpr int star_count = 100;

struct starfield {
  star stars[star_count];
  int16_t radius = 5;  // of the first ring; the second has 50 - radius
  int8_t pulse = 1;    // change of radius per frame
  projection view;
};

// Places a star anew: x, then z, then y, one random draw each.
void place(star& s);

// Places every star in order and starts the rings at radius 5, growing.
void start(starfield& field);

// Draws one frame into a 65535-byte buffer (rings, then stars), moves the
// stars and the rings, and softens the picture twice.
void draw_frame(starfield& field, uint8_t* buf);
