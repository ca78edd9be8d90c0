#pragma once
#include <cstddef>

// The one way a program fails: a line on the standard error stream, then
// exit status 1. Each program defines its own (hueloom in shell/,
// swirlgaze in swirlgaze/); the shared code only calls them.
[[noreturn]] void fatal(const char* message);

// A block of n bytes from the heap, or fatal("out of memory"). The caller
// frees it with std::free.
void* must_alloc(size_t n);

// The new-handler: fatal("insufficient memory to handle a _new_").
[[noreturn]] void new_failed();
