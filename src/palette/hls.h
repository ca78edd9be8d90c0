#pragma once
#include <cstdint>

// Hue, saturation, lightness (each 0..255) to three DAC levels (0..63), in
// integer arithmetic. Hue 0 is red, about 85 green, about 171 blue.
void hls_to_rgb(int16_t hue, int16_t saturation, int16_t lightness, int16_t& red, int16_t& green,
                int16_t& blue);
