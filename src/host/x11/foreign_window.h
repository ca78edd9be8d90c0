#pragma once
#include <memory>
#include <string>

#include "host/window.h"

// The window of a screensaver run (windows_wanted().saver): one another
// program made (the manager's, or the root window), drawn in through Xlib
// on a connection of its own. It takes no keys and leaves the pointer, the
// cursor and the screen's blanking to the manager; the picture is shown at
// 4:3, letterboxed in black at the window's size, and follows its resizes
// and uncoverings. When the manager destroys the window, or the X server
// goes away, the run ends as on Esc.
std::unique_ptr<window> open_foreign_window(int width, int height, std::string* reason);

// The size of that window now, on a connection opened and closed for it;
// false when there is no such window to be had.
bool foreign_window_size(int* width, int* height);
