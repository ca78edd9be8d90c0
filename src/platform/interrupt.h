#pragma once

// Ctrl+C (SIGINT) acts as the key that ends the program: the first one is
// only noted, and the display turns it into Esc at its next chance. A
// second one before that, or SIGTERM or SIGHUP, ends the program at once,
// removing the unfinished recording first.

void interrupt_install();

// True once for every SIGINT taken.
bool interrupt_take();

// The file to remove if a signal ends the program (nullptr: none). The
// text must stay valid while it is set.
void interrupt_set_cleanup(const char* path);
