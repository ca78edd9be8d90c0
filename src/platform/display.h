#pragma once
#include <cstdint>

// The screen the programs draw on: one byte a pixel, each a palette index,
// looked up in a palette of 256 entries of three 6-bit levels. It is shown
// in a window (scaled to fit, 4:3, letterboxed), or with --headless kept
// only in memory. Only one display is open at a time.

// Opens a display of width x height pixels, all index 0, with the standard
// VGA default palette. Returns false, with display_error() saying why, when
// no window can be opened.
bool display_open(int width, int height);
void display_close();
bool display_is_open();
const char* display_error();

int display_width();
int display_height();
uint8_t* display_pixels();  // width * height bytes, row 0 first

// Sets count entries from first, three levels (red, green, blue) each.
// Levels keep their low six bits, as the DAC did.
void display_set_palette(int first, int count, const uint8_t* levels);
const uint8_t* display_palette();  // 768 levels, 0..63

// Returns at the next tick of the retrace clock (options.fps a second),
// having presented the picture and palette; headless or at --fps 0 it
// does not wait. Counts ticks for the recorder's frame delays.
void display_wait_retrace();

// Handles pending window events (resize, fullscreen toggles, keys, close)
// and, while a program draws without waiting for the clock, presents now
// and then so that the drawing shows as it progresses.
void display_pump();

// Waits for the next window event and handles it; false when there is no
// window (headless), so nothing will ever arrive.
bool display_wait_event();

// Called by a program once a frame of its frame loop has been shown:
// records it (--record) and counts it. When the count reaches --frames,
// the ending key is put into the keyboard queue and true is returned.
bool frame_shown();
