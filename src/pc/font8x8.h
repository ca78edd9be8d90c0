#pragma once
#include <cstdint>

// The 8x8 bitmap font of outtextxy: ASCII 32..126 (other codes are blank).
// Row 0 is the top; bit 7 of a row is its leftmost pixel. Capitals and
// digits stand on row 6; row 7 holds only descenders.
const uint8_t* font8x8_glyph(unsigned char c);
