#pragma once

// The running program's name ("hueloom", "swirlgaze", "starpulse"): the
// window's title, the start of its messages and of the files it names
// after itself. Set once, first thing in main.
void set_program_name(const char* name);
const char* program_name();
