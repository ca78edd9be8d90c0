#pragma once
#include <cstdint>

// Where the screen came from: its cache file, or drawn and then saved in
// it or not.
enum class screen_source { loaded, saved, not_saved };

// Loads the cached picture of this type (0 vortex, 1 vortex-centered,
// 2 spider) and width, or draws it and caches it. A cache file that cannot
// be written is only warned about, unless it is required (-x).
screen_source draw_screen(int16_t w, int16_t type, bool save_required);

// Where the pattern of a type and width lies: its centre (the vortex moved
// right and down of the middle) and its outer radius, the half-diagonal of
// the screen.
struct screen_layout {
  int16_t cx, cy;
  float r;
};
screen_layout screen_layout_of(int16_t w, int16_t type);
