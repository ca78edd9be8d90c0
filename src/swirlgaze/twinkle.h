#pragma once
#include <cstdint>

// The after-effect animation: a grey palette with coloured sparkles that
// fade back to grey, shown one palette row further every frame, so colour
// streams along the spiral toward its centre.

// Destination entry e = source entry (e + k) mod 256, for 0 <= k <= 256
// (256 copies unchanged, like 0). Both are 768 levels, three an entry.
void rotate_copy(uint8_t* destination, const uint8_t* source, int k);

struct twinkle_table {
  uint8_t levels[768];  // entries 0..255 of red, green, blue
  int16_t offset;       // rotation of the next frame
};

// All levels mid grey (32), offset 0.
void twinkle_start(twinkle_table& t);

// One frame without its upload: the table rotated into the DAC image, the
// next offset, the fade toward grey and three sparkles.
void twinkle_frame(twinkle_table& t);

// Uploads the still unwritten (black) DAC image, then runs frames until a
// key is waiting; the key is left for the caller.
void twinkle();
