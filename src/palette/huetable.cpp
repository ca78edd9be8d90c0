/*
 * Fills and reads a per-hue colour cache; before build, entry yields zeros.
 */
#include "palette/huetable.h"

huetable hues;

void huetable::build(int16_t saturation, int16_t lightness) {
  for (int i = 0; i < 256; ++i) {
    int16_t r, g, b;
    hls_to_rgb(static_cast<int16_t>(i), saturation, lightness, r, g, b);
    // Levels are at most 63, so narrowing to a byte loses nothing.
    red[i] = static_cast<uint8_t>(r);
    green[i] = static_cast<uint8_t>(g);
    blue[i] = static_cast<uint8_t>(b);
  }
}

void huetable::entry(int16_t i, int16_t& r, int16_t& g, int16_t& b) const {
  r = red[i];
  g = green[i];
  b = blue[i];
}
