#pragma once
#include <memory>
#include <string>

#include "host/window.h"

// A window of its own on the desktop, through SDL: resizable, the picture
// scaled to fit at 4:3 and letterboxed, Alt+Enter and F11 for fullscreen.
// use_system_windows() opens it for every run but a screensaver's.
std::unique_ptr<window> open_sdl_window(int width, int height, std::string* reason);
