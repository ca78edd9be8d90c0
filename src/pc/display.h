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

// Returns at the next tick of the retrace clock (clock_rate() a second);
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
// The held picture first stays still for still_ms; the ending key cuts
// both short.
void display_hold();
void display_reveal(const uint16_t* order, int ms, int still_ms = 0);

// The window can no longer be used (its connection to the server broke):
// nothing calls into it again, not even to close it. The recording is
// finished if it can be, the partial files removed, and the program ends
// at once (_exit: no exit handlers, which would close the window) with
// status 1 after "PROGRAM: message". Called by the window from within any
// of its calls.
[[noreturn]] void display_lost(const std::string& message);

// Waits for the next window event and handles it; false when none can
// ever come (headless), so nothing should wait for one.
bool display_wait_event();

// A frame has been set (picture and palette): presents it, hands it to the
// sink (frame_sink.h) and counts it. Returns the frames counted so far.
// The frame loop (run/frame_loop.h) calls it.
long display_show_frame();
void display_count_from_zero();

// Frames of the frame loop shown so far: a key pushed now is read as one
// that --keys presses at the next frame.
long display_frames_shown();

// The frame a screenshot saves: the next one once its picture or palette
// is being set (also while it is presented), else the one shown last.
long display_frame_on_show();

// Whether the retrace clock paces what is shown: false headless (nobody
// watches) and with no display open.
bool display_paced();

// Pause (the viewer's key): the retrace clock held until pressed again, or
// until the ending key comes. A new display starts unpaused.
void display_toggle_pause();
bool display_paused();

// Presents again what is on show, with the title and overlay as they are
// now (the watcher's keys changed them).
void display_refresh();

// The file a recording the window asks for goes to (the page's Record
// button); empty when the window has none. Once such a recording is
// finished, the window is handed it (its name; empty when none could be
// kept).
std::string display_recording_file();
void display_recording_saved(const std::string& name);
int64_t display_recording_limit();  // window::recording_limit; 0 without a window
