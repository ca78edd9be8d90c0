/*
 * Turns a fatal exit into a fatal_end exception, which survives catches.
 */
#include "fuzz_exit.h"

#include "pc/fatal.h"

void fatal_exit(int status) { throw fatal_end{status}; }
