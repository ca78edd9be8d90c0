#include "starpulse/mode13h.h"

// In memory order each pixel becomes ((L + R + U + D) / 4 + P) / 2 with L and
// U already replaced. Nested floor divisions merge, so with
// b = R + U + D + 4P (U being the row above, already done) a row is the
// recurrence x[i] = (x[i - 1] + b[i]) >> 3. Unrolled once more it is
// x[i] = (x[i - 2] + b[i - 1] + 8 b[i]) >> 6: two independent chains, even
// and odd pixels, that run side by side. The b terms of a row only read
// bytes this pass has not yet changed (or the finished row above), so they
// are all computed before the row's chains run.
void smooth(uint8_t* buf) {
  uint16_t b[screen_width];
  uint16_t c[screen_width];
  unsigned left = buf[screen_width - 1];  // L of row 1's first pixel
  for (int row = 1; row < screen_height; ++row) {
    uint8_t* p = buf + screen_width * row;
    const uint8_t* up = p - screen_width;
    const uint8_t* down = p + screen_width;
    // R of the row's last pixel is the next row's first (p[320]).
    for (int x = 0; x < screen_width; ++x)
      b[x] = static_cast<uint16_t>(up[x] + p[x + 1] + down[x] + 4 * p[x]);
    for (int x = 1; x < screen_width; ++x)
      c[x] = static_cast<uint16_t>(b[x - 1] + 8 * b[x]);
    unsigned even = (left + b[0]) >> 3;
    unsigned odd = (left + b[0] + 8u * b[1]) >> 6;
    p[0] = static_cast<uint8_t>(even);
    p[1] = static_cast<uint8_t>(odd);
    for (int x = 2; x < screen_width; x += 2) {
      even = (even + c[x]) >> 6;
      odd = (odd + c[x + 1]) >> 6;
      p[x] = static_cast<uint8_t>(even);
      p[x + 1] = static_cast<uint8_t>(odd);
    }
    left = odd;
  }
}
