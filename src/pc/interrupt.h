#pragma once

// Ctrl+C (SIGINT), kill (SIGTERM) and a closing terminal (SIGHUP) act as
// the key that ends the program: the first one is only noted, and the
// display turns it into Esc at its next chance, so the program ends as it
// would on the key (a recording is finished and kept). Any later one ends
// the program at once, by that signal, removing the partial files first.
// SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM also remove them before they end
// the program. SIGXFSZ is ignored: a write beyond the file-size limit
// fails instead. A signal the caller set to be ignored stays ignored.

void interrupt_install();

// True once after the first of those signals has come.
bool interrupt_take();

// Whether one has come, taken or not: for a wait that must give way to it.
bool interrupt_came();

// Files written under a temporary name, removed when a signal ends the
// program. A path is added while its file may exist and dropped once it
// has been renamed or removed. The list holds a few at a time (a recording
// and a cache file); -1 when it is full. Safe to use from a signal handler
// of another thread only as the handler reads it.
int partial_file_add(const char* path);
void partial_file_drop(int slot);

// Removes the files listed, for an end that runs no exit handlers.
void partial_files_remove();
