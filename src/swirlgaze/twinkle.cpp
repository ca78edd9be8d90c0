#include "swirlgaze/twinkle.h"

#include <cstring>

#include "palette/dac.h"
#include "pc/display.h"
#include "run/frame_loop.h"
#include "pc/keyboard.h"
#include "pc/random.h"

namespace {

// This program takes its random numbers modulo n, not scaled as hueloom's.
int draw_mod(int n) { return random_raw() % n; }

}  // namespace

void rotate_copy(uint8_t* destination, const uint8_t* source, int k) {
  for (int e = 0; e < 256; ++e) {
    const uint8_t* from = source + 3 * ((e + k) % 256);
    destination[3 * e] = from[0];
    destination[3 * e + 1] = from[1];
    destination[3 * e + 2] = from[2];
  }
}

void twinkle_start(twinkle_table& t) {
  std::memset(t.levels, 32, sizeof t.levels);
  t.offset = 0;
}

void twinkle_frame(twinkle_table& t) {
  rotate_copy(dac_image, t.levels, t.offset);
  // One palette row further each frame: 0, 240, ..., 16, 256, 240, ...
  t.offset = static_cast<int16_t>(t.offset - 16);
  if (t.offset <= 0) t.offset = static_cast<int16_t>(t.offset + 256);
  for (uint8_t& level : t.levels) {
    if (draw_mod(4) != 0) continue;
    if (level > 32)
      --level;
    else if (level < 32)
      ++level;
  }
  for (int i = 0; i < 3; ++i) {
    uint8_t* entry = t.levels + 3 * draw_mod(256);
    entry[0] = static_cast<uint8_t>(draw_mod(64));
    entry[1] = static_cast<uint8_t>(draw_mod(64));
    entry[2] = static_cast<uint8_t>(draw_mod(64));
  }
}

void twinkle() {
  twinkle_table table;
  twinkle_start(table);
  // The DAC image is not written yet: the palette goes black until the
  // first frame.
  upload_palette_waiting();
  frame_loop_begin();
  while (!kbhit()) {
    twinkle_frame(table);
    upload_palette_waiting();
    frame_shown();
  }
}
