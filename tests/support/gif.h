#pragma once
// GIF recordings read back.
#include <cstdint>
#include <string>
#include <vector>

// One image of a GIF file: its indices and its local (or global) colour table.
struct gif_image {
  int width = 0, height = 0;
  int delay = 0;                 // hundredths of a second, from its control extension
  std::vector<uint8_t> pixels;   // width * height indices
  std::vector<uint8_t> palette;  // 768 bytes, 8-bit red, green, blue
};

struct gif_file {
  bool ok = false;
  int width = 0, height = 0;
  bool loops = false;  // NETSCAPE2.0 extension present
  std::vector<gif_image> images;
};

gif_file read_gif(const std::string& path);

// The 8-bit level a 6-bit level is shown as.
inline int shown_level(int v) {
  v &= 63;
  return (v << 2) | (v >> 4);
}
