#pragma once

// The running program's name ("hueloom", "swirlgaze", "starpulse"): the
// window's title, the start of its messages and of the files it names
// after itself. Set once, first thing in main.
void set_program_name(const char* name);
const char* program_name();

// Whether the program was started from a command line, so that a message
// may tell the user to run it with other arguments (true unless set). A
// web page has none: its address holds the options, and its text lists them.
void set_command_line(bool from_command_line);
bool command_line();

// Whether the program's files are the user's, in a file system with a home,
// user folders and a working folder (true unless set). A page's files live in
// its own memory and are handed to the page by name.
void set_user_files(bool user_files);
bool user_files();
