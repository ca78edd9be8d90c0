#include <cstdlib>
#include <cstring>

#include "pc/display.h"
#include "starpulse/mode13h.h"

uint8_t* buffer = nullptr;

bool open_graphics() {
  if (!display_open(screen_width, screen_height)) return false;
  // A failed allocation ends the program through the run-time's allocator.
  buffer = new uint8_t[buffer_bytes];
  std::memset(buffer + picture_bytes, 0, buffer_bytes - picture_bytes);
  return true;
}

void close_graphics() {
  display_close();
  delete[] buffer;
  buffer = nullptr;
}

void show_buffer(uint8_t* display) {
  std::memcpy(display, buffer, picture_bytes);
  // The mode's refresh paces the demo (70 a second unless --fps says
  // otherwise); the old machine ran it as fast as it could.
  display_wait_retrace();
}

void set_colour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  const uint8_t levels[3] = {red, green, blue};
  display_set_palette(index, 1, levels);
}
