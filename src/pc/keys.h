#pragma once

// The codes of the PC's keys, as the programs read them with getch(): an
// ordinary key is its ASCII code; an extended key is 0 followed by its
// scan code. F12, PrintScreen and Pause are the viewer's (viewer.h) and
// have none here.

// Ordinary keys the programs and the windows name.
constexpr int key_backspace = 8;
constexpr int key_tab = 9;
constexpr int key_enter = 13;
constexpr int key_esc = 27;

// Scan codes of the extended keys (the keypad's, with Num Lock off, too).
constexpr int scan_f1 = 59;
constexpr int scan_f2 = 60;
constexpr int scan_f3 = 61;
constexpr int scan_f4 = 62;
constexpr int scan_f5 = 63;
constexpr int scan_f6 = 64;
constexpr int scan_f7 = 65;
constexpr int scan_f8 = 66;
constexpr int scan_f9 = 67;
constexpr int scan_f10 = 68;
constexpr int scan_f11 = 133;  // not after F10: added later, with the 101-key keyboard
constexpr int scan_home = 71;
constexpr int scan_up = 72;
constexpr int scan_page_up = 73;
constexpr int scan_left = 75;
constexpr int scan_right = 77;
constexpr int scan_end = 79;
constexpr int scan_down = 80;
constexpr int scan_page_down = 81;
constexpr int scan_insert = 82;
constexpr int scan_delete = 83;
