#pragma once
#include <cstddef>
#include <cstdint>

// The 32-bit colour (0xFFRRGGBB) a palette entry of three 6-bit levels is
// shown as: each level v becomes the 8-bit (v << 2) | (v >> 4).
inline uint8_t shown_level8(uint8_t v) {
  v &= 63;
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}
inline uint32_t shown_colour(const uint8_t* rgb) {
  return 0xFF000000u | static_cast<uint32_t>(shown_level8(rgb[0])) << 16 |
         static_cast<uint32_t>(shown_level8(rgb[1])) << 8 | shown_level8(rgb[2]);
}

// dst[i] = table[src[i]] for n pixels: the indexed picture through the
// palette into the buffer a window shows.
void expand_pixels(const uint8_t* src, uint32_t* dst, size_t n, const uint32_t* table);

// The picture (sw x sh indices) through the palette into a dw x dh part of
// a 32-bit image whose rows are pitch pixels apart, scaled nearest-neighbour
// (each output pixel takes the input pixel under its centre). Whole factors
// give every cell the same size.
void expand_scaled(const uint8_t* src, int sw, int sh, const uint32_t* table, uint32_t* dst,
                   size_t pitch, int dw, int dh);

// The smallest 4:3 size that covers a w x h area (--fill), centred on it:
// the picture is shown at cw x ch and cropped to the area.
void cover_size(int w, int h, int* cw, int* ch);

// The same as expand_scaled into the whole dw x dh part, but with the
// picture scaled to cover it at 4:3 (cover_size) and centred, its edges
// cropped where the part is of another shape.
void expand_covering(const uint8_t* src, int sw, int sh, const uint32_t* table, uint32_t* dst,
                     size_t pitch, int dw, int dh);
