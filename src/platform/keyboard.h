#pragma once

// The keyboard buffer of the old PC: key codes waiting to be read.
// An ordinary key is its ASCII code (Enter 13, Esc 27); an extended key is
// 0 followed by its PC scan code (F1 59 ... F10 68, F11 133, F12 134,
// arrows 72/75/77/80).

// True when a key is waiting. Also handles window events, and in the frame
// loop it is the frame's keyboard test: scripted keys (--keys) for this
// frame enter the queue first.
bool kbhit();

// Takes the next key code, waiting for one when none is there. Headless,
// with nothing left to wait for, it answers Esc.
int getch();

// Puts a key at the end of the queue (used by the display and the script).
void push_key(int code);
void push_extended_key(int scan);

// Counts keyboard tests as frames from now on (for --keys).
void keyboard_frame_loop_begin();
