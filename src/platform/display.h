#pragma once
#include <cstdint>
#include <string>

// The screen the programs draw on: one byte a pixel, each a palette index,
// looked up in a palette of 256 entries of three 6-bit levels. It is shown
// in a window (window.h), or with --headless kept only in memory. Only one
// display is open at a time.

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

// Returns at the next tick of the retrace clock (options.fps a second);
// headless or at --fps 0 it does not wait. What was drawn or set since the
// last frame shown is presented first, as the monitor would show it before
// the retrace; events that came meanwhile are handled at the tick.
void display_wait_retrace();

// While a program draws without waiting for the clock: handles window
// events (resize, fullscreen toggles, keys, close) and presents now and
// then, so that the drawing shows as it progresses. Cheap to call often.
void display_pump();

// What the window shows: the picture, or while a title is held or revealed
// (below) what is on show of it. Null when no display is open.
const uint8_t* display_shown_pixels();

// Tells the window that a screenshot of what it shows was saved under
// name (viewer.h).
void display_screenshot_saved(const std::string& name);

// A picture drawn over a title, shown as if it were drawn while one
// watches. display_hold keeps the picture as it is now on show while the
// program draws over it; display_reveal then brings the new picture over
// the held one in `ms` milliseconds of the retrace clock, pixel i once that
// part of the time given by order[i] (0..65535 over the whole) has passed,
// and afterwards shows the picture as it is. Neither changes the picture,
// a recording or what the program reads back; keys typed meanwhile wait in
// the queue. Without a window (headless) both do nothing.
void display_hold();
void display_reveal(const uint16_t* order, int ms);

// Waits for the next window event and handles it; false when none can
// ever come (headless), so nothing should wait for one.
bool display_wait_event();

// A recording started and stopped while the display is open (the page's
// record button): as --record, from the next frame shown on. Start fails
// while another recording is under way or when the file cannot be
// created; stop finishes the file and gives it its name. False with the
// reason.
bool display_record_start(const std::string& path, std::string* reason);
bool display_record_stop(std::string* reason);

// The frame loop. frame_loop_begin starts the count of frames at 0 and
// presses the scripted keys of frame 0 (--keys). frame_shown is called once
// a frame has been set (picture and palette): it presents the frame,
// records it (--record) and counts it; then the keys scripted for the next
// frame are pressed. When the count reaches --frames, the ending key is
// put into the keyboard queue (before those keys) and true is returned.
void frame_loop_begin();
bool frame_shown();

// Frames of the frame loop shown so far: a key pushed now is read as one
// that --keys presses at the next frame.
long display_frames_shown();
