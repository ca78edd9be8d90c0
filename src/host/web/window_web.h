#pragma once
#include <memory>
#include <string>

#include "host/window.h"

// The canvas of a web page (built with emscripten): the picture is drawn
// into the page's canvas at its own size, and the page scales it; keys come
// from the page (its keyboard and its buttons). Waits give the browser its
// turn, and a hidden page pauses the program. use_system_windows() passes
// this to use_windows.
std::unique_ptr<window> open_web_window(int width, int height, std::string* reason);
