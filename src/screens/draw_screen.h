#pragma once
#include <cstdint>

// Loads the cached picture of this type (0 vortex, 1 vortex-centered,
// 2 spider) and width, or draws it and caches it.
void draw_screen(int16_t w, int16_t type);
