#pragma once
#include "host/window.h"
#include "host/x11/gl_offer.h"

// How the presentation path is found, before any GL is loaded.
enum class path_plan { surface, gpu, probe };

// For the choice asked for (--present, LOOM_PRESENT): forced either way;
// else, where SDL will show the window on X (driver: SDL_VIDEODRIVER;
// display, wayland: DISPLAY, WAYLAND_DISPLAY; null when unset) and that
// server can only do GL in software (server: what it offers), the surface
// with no GL at all; the surface too where no window can open; else a look
// at the GL itself, which alone can tell a GPU from software there.
path_plan plan_path(present_choice choice, const char* driver, const char* display,
                    const char* wayland, x_gl server);
