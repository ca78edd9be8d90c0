#include "palette/hls.h"

namespace {
int16_t level(int32_t v) { return static_cast<int16_t>((v < 0 ? 0 : v > 255 ? 255 : v) >> 2); }
}  // namespace

// m2 is the larger and m1 the smaller channel value of the colour; the hue
// turns through six sectors of 256/6 units, one channel rising or falling
// linearly in each. All products in 32 bits; every value is non-negative.
void hls_to_rgb(int16_t hue, int16_t saturation, int16_t lightness, int16_t& red, int16_t& green,
                int16_t& blue) {
  const int32_t h = hue, s = saturation, l = lightness;
  const int16_t m2 = static_cast<int16_t>(l < 128 ? (l * (s + 256)) >> 8 : l + s - ((l * s) >> 8));
  if (m2 <= 0) {
    red = green = blue = 0;
    return;
  }
  const int16_t m1 = static_cast<int16_t>(2 * l - m2);
  const int16_t x = static_cast<int16_t>((static_cast<int32_t>(m2 - m1) * 256) / m2);
  const int32_t h6 = 6 * h;
  const int32_t sector = h6 >> 8;
  const int32_t frac = h6 - 256 * sector;
  const int16_t y = static_cast<int16_t>((frac * ((static_cast<int32_t>(x) * m2) >> 8)) >> 8);
  const int32_t rising = m1 + y, falling = m2 - y;
  int32_t r, g, b;
  switch (sector) {
    case 0:
      r = m2;
      g = rising;
      b = m1;
      break;
    case 1:
      r = falling;
      g = m2;
      b = m1;
      break;
    case 2:
      r = m1;
      g = m2;
      b = rising;
      break;
    case 3:
      r = m1;
      g = falling;
      b = m2;
      break;
    case 4:
      r = rising;
      g = m1;
      b = m2;
      break;
    default:
      r = m2;
      g = m1;
      b = falling;
      break;
  }
  red = level(r);
  green = level(g);
  blue = level(b);
}
