/*
 * Writes a failure line to standard error behind a shared prefix, then ends through fatal_exit;
 * failed allocations take the same way out.
 */
#include "pc/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace {
const char* prefix = "hueloom aborting: ";
}

void set_fatal_prefix(const char* p) { prefix = p; }

__attribute__((weak)) void fatal_exit(int status) { std::exit(status); }

void fatal(const char* message) {
  std::fprintf(stderr, "%s%s\n", prefix, message);
  fatal_exit(1);
}

void fatal(const char* message, const std::string& detail) {
  std::fprintf(stderr, "%s%s\n%s\n", prefix, message, detail.c_str());
  fatal_exit(1);
}

void* must_alloc(size_t n) {
  // malloc(0) may return null, which would pass for a failure.
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p) fatal("out of memory");
  return p;
}

void new_failed() { fatal("insufficient memory to handle a _new_"); }
