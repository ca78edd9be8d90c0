#pragma once

// Ctrl+C (SIGINT) acts as the key that ends the program: the first one is
// only noted, and the display turns it into Esc at its next chance. A
// second one before that, or SIGTERM or SIGHUP, ends the program at once,
// removing the partial files first.

void interrupt_install();

// True once for every SIGINT taken.
bool interrupt_take();

// Files written under a temporary name, removed when a signal ends the
// program. A path is added while its file may exist and dropped once it
// has been renamed or removed. The list holds a few at a time (a recording
// and a cache file); -1 when it is full.
int partial_file_add(const char* path);
void partial_file_drop(int slot);
