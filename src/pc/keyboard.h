#pragma once

// The keyboard buffer of the old PC: key codes waiting to be read.
// An ordinary key is its ASCII code (Enter 13, Esc 27); an extended key is
// 0 followed by its PC scan code (F1 59 ... F10 68, F11 133,
// arrows 72/75/77/80; F12 is the viewer's, viewer.h). The display fills it from the window's
// events, from Ctrl+C and from the script of --keys (the run's).

// Codes of the keys the programs and the platform name.
constexpr int key_backspace = 8;
constexpr int key_tab = 9;
constexpr int key_enter = 13;
constexpr int key_esc = 27;

// True when a key is waiting.
bool kbhit();

// True when an ordinary key of this code is among those waiting.
bool key_waiting(int code);

// Takes the next key code without waiting; -1 when none is there.
int take_key();

// Puts a key at the end of the queue.
void push_key(int code);
void push_extended_key(int scan);

// Takes the next key code, waiting for one when none is there (getch.cpp:
// the wait is the display's). Headless, with nothing left to wait for, it
// answers Esc.
int getch();
