/*
 * Keeps the live spots packed at the front of parallel arrays, so the count alone tells which
 * entries are in use.
 */
#include "effects/spots.h"

#include "palette/hls.h"
#include "pc/random.h"

// Later spots overwrite earlier ones where they overlap, so birth order decides which colour
// stays.
void spots::stamp(cblock& canvas) const {
  for (int16_t i = 0; i < spot_count; ++i) {
    int16_t r = spot_row[i], c = spot_col[i];
    int16_t up = r == 0 ? 15 : r - 1;
    int16_t left = c == 0 ? 15 : c - 1;
    int16_t red = spot_red[i], green = spot_green[i], blue = spot_blue[i];
    canvas.set(r, c, red, green, blue);
    canvas.set(r, left, red, green, blue);
    canvas.set(up, c, red, green, blue);
    canvas.set(up, left, red, green, blue);
  }
}

void spots::deaths(int16_t odds) {
  for (int16_t i = 0; i < spot_count; ++i) {
    if (random_below(odds) != 0) continue;
    // The spot removed is drawn separately from the index being tested. Closing the gap by
    // shifting keeps birth order, and the loop's bound shrinks with each death.
    int16_t j = random_below(spot_count);
    for (int16_t k = j; k + 1 < spot_count; ++k) {
      spot_row[k] = spot_row[k + 1];
      spot_col[k] = spot_col[k + 1];
      spot_red[k] = spot_red[k + 1];
      spot_green[k] = spot_green[k + 1];
      spot_blue[k] = spot_blue[k + 1];
    }
    --spot_count;
  }
}

void spots::birth(int16_t light_base, int16_t light_range) {
  // A full set makes no draw. The capacity must not exceed the arrays' 10 entries.
  if (spot_count >= capacity || random_below(20) != 0) return;
  int16_t n = spot_count;
  spot_row[n] = random_below(16);
  spot_col[n] = random_below(16);
  // Base 64 with range 128 gives 64..191.
  int16_t lightness = static_cast<int16_t>(light_base + random_below(light_range));
  int16_t hue = random_below(256);
  hls_to_rgb(hue, 255, lightness, spot_red[n], spot_green[n], spot_blue[n]);
  ++spot_count;
}
