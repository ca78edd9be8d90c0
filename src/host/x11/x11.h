#pragma once
#include <SDL.h>

#include <string>

// Xlib for the windows of screensaver runs, which belong to another program
// (the manager) and are taken over with SDL_CreateWindowFrom.

// The window of that id on DISPLAY, or with root the root window of its
// default screen; 0, with the reason, when there is no such window (SDL
// would end the program on the X error) or no X display.
unsigned long x11_window(bool root, unsigned long id, std::string* reason);

// Asks the X server, on SDL's own connection, for the window's size
// changes, exposures and end: SDL selects no events on a window it did not
// make, so it would never see them. Keys and the pointer are left alone.
// False, with the reason, when the window is not an X one.
bool x11_watch(SDL_Window* window, std::string* reason);

// Takes note of a system event (SDL hands them on once SDL_SYSWMEVENT is
// enabled): the watched window's DestroyNotify means the manager closed it.
void x11_event(const SDL_SysWMmsg* msg);

// Whether the watched window is gone: destroyed, or a request about it
// failed because it is no longer there (X errors about it end nothing,
// they only set this).
bool x11_lost();
