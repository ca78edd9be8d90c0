#pragma once

// An X window id, decimal or hexadecimal after "0x", 1 to 0xFFFFFFFF, for
// --window-id and XSCREENSAVER_WINDOW.
bool read_window_id(const char* text, unsigned long* out);
