#pragma once
#include <cstddef>
#include <string>

// The one way a program fails: a line on the standard error stream, its
// program's prefix and the message, then exit status 1. The exit runs the
// handlers registered with atexit (the display finishes a recording).

// Sets the prefix of the failure line, once, as the program starts:
// "hueloom aborting: " (also the default) or "hueloom fatal error: ".
void set_fatal_prefix(const char* prefix);

[[noreturn]] void fatal(const char* message);

// The same with a second line after it, written as it is: the file that
// failed and why.
[[noreturn]] void fatal(const char* message, const std::string& detail);

// How fatal ends the program: std::exit. A weak definition, so that a
// fuzzing harness can link one of its own and go on with the next input.
[[noreturn]] void fatal_exit(int status);

// A block of n bytes from the heap, or fatal("out of memory"). The caller
// frees it with std::free.
void* must_alloc(size_t n);

// The new-handler: fatal("insufficient memory to handle a _new_").
[[noreturn]] void new_failed();
