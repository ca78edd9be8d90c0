/*
 * Defines the one options object that the command line fills.
 */
#include "run/options.h"

run_options options;
