#pragma once
#include <cstdint>
#include <string>

// Writes one picture as an 8-bit paletted PNG to the file descriptor: the
// indices as they are, the palette (6-bit levels shown as 8-bit) as PLTE,
// all 256 entries. A picture whose pixels are not square when shown at 4:3
// (320x200) says so in pHYs, so that viewers that heed it show it as the
// program does. A command that draws the picture again goes into a tEXt
// chunk "Command" (Latin-1, as the chunk is). False, with the reason, when
// writing fails.
bool write_png(int fd, const uint8_t* pixels, const uint8_t* levels, int width, int height,
               std::string* reason, const std::string& command = std::string());
