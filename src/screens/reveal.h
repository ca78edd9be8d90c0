#pragma once
#include <cstdint>
#include <vector>

// The order in which the screen of this type and width is drawn, for each
// pixel 0..65535 over the whole drawing: vortex rings from the outside in
// (a ring takes as long as the next, and the radius shrinks by a constant
// factor from ring to ring), spider rows from the top.
std::vector<uint16_t> drawing_order(int16_t w, int16_t type);

// In a window, the picture just drawn or loaded comes over the title held
// on show (display_hold) in the order it is drawn, over two seconds: here
// the drawing itself takes no time to see.
void reveal_screen(int16_t w, int16_t type);
