#pragma once
#include <cstdint>
#include <string>

// The window that shows the display (the SDL backend). Keys and the close
// button go into the keyboard queue; resizing and the fullscreen toggles
// are handled here.

// Opens a window for a picture of width x height. False, with the reason,
// when there is no window to be had.
bool window_open(int width, int height, std::string* reason);
void window_close();

// Shows the picture through the palette (256 colours 0xFFRRGGBB). With vsync
// the call may wait for the monitor.
void window_present(const uint8_t* pixels, const uint32_t* colours);

// Handles the events waiting. True when one was handled.
bool window_poll();

// Waits up to timeout_ms for an event and handles what arrived; true when
// something was.
bool window_wait(int timeout_ms);
