#pragma once
#include <cstdint>

// The width (640, 800, 1024 or 1280) a screensaver run draws at when -r
// is not given: the largest whose 4:3 picture a window_w x window_h window
// shows at its size or larger, so never scaled down (with fill, covering
// the window); 640 when none is that small.
int16_t saver_width(int window_w, int window_h, bool fill);

// The width without -r: saver_width of the screensaver's window, or 640 in
// a window of the program's own, headless, or where that window's size
// cannot be learnt.
int16_t default_width();
