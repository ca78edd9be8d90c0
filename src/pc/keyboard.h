#pragma once
#include "pc/keys.h"

// The keyboard buffer of the old PC: key codes waiting to be read, an
// ordinary key as its ASCII code, an extended key as 0 and then its scan
// code (keys.h). The display fills it from the window's events, from
// Ctrl+C and from the script of --keys (the run's).

// True when a key is waiting.
bool kbhit();

// True when an ordinary key of this code is among those waiting.
bool key_waiting(int code);

// Takes the next key code without waiting; -1 when none is there.
int take_key();

// Has each key code taken handed to watch as well (null: none), so that a
// run can say which keys it was given when.
void watch_taken_keys(void (*watch)(int code));

// Puts a key at the end of the queue.
void push_key(int code);
void push_extended_key(int scan);

// Takes the next key code, waiting for one when none is there (getch.cpp:
// the wait is the display's). Headless, with nothing left to wait for, it
// answers Esc.
int getch();
