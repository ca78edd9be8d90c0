#pragma once
#include <cstdint>

// Loads the cached picture of this type (0 vortex, 1 vortex-centered,
// 2 spider) and width, or draws it and caches it. A cache file that cannot
// be written is only warned about, unless it is required (-x).
void draw_screen(int16_t w, int16_t type, bool save_required);
