#pragma once
#include <cstdint>

// Fills 768 levels (red, green, blue of 256 entries, 0..63) with the VGA's
// default 256-colour palette: the 16 EGA colours, a 16-step grey ramp, nine
// 24-hue wheels (three brightnesses, each at three saturations) and eight
// blacks.
void vga_default_palette(uint8_t* levels);
