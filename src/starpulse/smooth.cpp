#include "starpulse/mode13h.h"

// In memory order each pixel becomes ((L + R + U + D) / 4 + P) / 2 with L and
// U already replaced. Nested floor divisions merge, so with
// b = R + U + D + 4P a row is the recurrence x[i] = (x[i - 1] + b[i]) >> 3.
// The b terms of a row read only bytes this pass has not changed yet, or
// the finished row above, so they are all computed first (a loop the
// compiler vectorises); only the short recurrence runs pixel by pixel.
// Most of the starfield is black: a stretch whose b terms are all 0,
// entered with 0 on its left, stays 0 and is skipped.
void smooth(uint8_t* buf) {
  constexpr int stretch = 16;
  uint16_t b[screen_width];
  unsigned left = buf[screen_width - 1];  // L of row 1's first pixel
  for (int row = 1; row < screen_height; ++row) {
    uint8_t* p = buf + screen_width * row;
    const uint8_t* up = p - screen_width;
    const uint8_t* down = p + screen_width;
    // R of the row's last pixel is the next row's first (p[320]).
    for (int x = 0; x < screen_width; ++x)
      b[x] = static_cast<uint16_t>(up[x] + p[x + 1] + down[x] + 4 * p[x]);
    for (int start = 0; start < screen_width; start += stretch) {
      uint16_t any = static_cast<uint16_t>(left);
      for (int x = start; x < start + stretch; ++x) any |= b[x];
      if (any == 0) continue;
      for (int x = start; x < start + stretch; ++x) {
        left = (left + b[x]) >> 3;
        p[x] = static_cast<uint8_t>(left);
      }
    }
  }
}
