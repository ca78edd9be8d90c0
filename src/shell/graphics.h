#pragma once
#include <cstdint>

// The Svga256 mode chosen for the screen width (0 until start_graphics).
extern int16_t driver_mode;

// Detect callback of the driver: the mode chosen from the command line.
int detect_mode();

// Enters the 256-colour mode of that width (640, 800, 1024 or 1280), or
// ends the program with the graphics library's message.
void start_graphics(int16_t width);

// Writes the title in the middle of the empty screen.
void show_title();
