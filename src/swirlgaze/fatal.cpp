/*
 * Ends the program with status 1 after printing a message.
 */
#include "shell/fatal.h"

#include <cstdio>
#include <cstdlib>

void fatal(const char* message) {
  std::fprintf(stderr, "hueloom fatal error: %s\n", message);
  std::exit(1);
}

void* must_alloc(size_t n) {
  // malloc(0) may return null without having failed, so one byte is requested.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) fatal("out of memory");
  return p;
}

void new_failed() { fatal("insufficient memory to handle a _new_"); }
