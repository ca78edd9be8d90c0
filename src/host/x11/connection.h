#pragma once

// Xlib ends the process with exit() when a connection to the server
// breaks, and the exit handlers then close the window on that connection,
// which waits on it for ever. After this call a broken connection of any of
// the process's displays ends the run through display_lost instead: the
// recording finished, a message naming the display, status 1, and nothing
// called into Xlib (or SDL above it) again. Xlib keeps one such handler for
// the process; this one replaces any set before.
void x11_end_on_broken_connection();
