#pragma once
// GIF recordings read back.
#include <cstdint>
#include <string>
#include <vector>

// One image of a GIF file as it is shown: laid over what the images before
// it left (each left in place), the whole screen.
struct gif_image {
  int width = 0, height = 0;     // the screen's
  int delay = 0;                 // hundredths of a second, from its control extension
  std::vector<uint8_t> pixels;   // width * height indices: the image's where it is
                                 // opaque, else those left by the images before
                                 // (one of the colour they show, if there is one)
  std::vector<uint8_t> palette;  // 768 bytes, 8-bit red, green, blue
  std::vector<uint8_t> rgb;      // width * height * 3: the colours shown
  // What the file stores: the image's rectangle, its transparent index (-1:
  // none) and disposal method.
  int left = 0, top = 0, stored_width = 0, stored_height = 0;
  int transparent = -1;
  int disposal = 0;
};

struct gif_file {
  bool ok = false;
  int width = 0, height = 0;
  bool loops = false;  // NETSCAPE2.0 extension present
  std::vector<gif_image> images;
};

gif_file read_gif(const std::string& path);

// The colours indices show through a palette (768 8-bit levels), as
// gif_image::rgb holds them. Indices of one colour show the same: a GIF
// may store either.
std::vector<uint8_t> shown_rgb(const std::vector<uint8_t>& pixels, const uint8_t* palette);
std::vector<uint8_t> shown_rgb(const uint8_t* pixels, size_t n, const uint8_t* palette);

// The 8-bit level a 6-bit level is shown as.
inline int shown_level(int v) {
  v &= 63;
  return (v << 2) | (v >> 4);
}
